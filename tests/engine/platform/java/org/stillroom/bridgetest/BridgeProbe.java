package org.stillroom.bridgetest;

import java.util.ArrayList;
import java.util.List;
import org.stillroom.bridge.Player;
import org.stillroom.bridge.PlayerActivity;

/** What the bridge tests call: answers by argument types, failures of each kind, messages from threads. */
public class BridgeProbe {
    private final PlayerActivity activity;

    public BridgeProbe(PlayerActivity activity) {
        this.activity = activity;
    }

    public boolean hasActivity() {
        return activity != null;
    }

    public static boolean isStatic() {
        return true;
    }

    public boolean same(String a, String b) {
        return a.equals(b);
    }

    /** Whether value has exactly the bits written in hex, and the text has the given length in UTF-16. */
    public boolean exactly(float value, String bits, String text, String utf16Length) {
        return Float.floatToRawIntBits(value) == Integer.parseUnsignedInt(bits, 16)
                && text.length() == Integer.parseInt(utf16Length);
    }

    /** A void method: called as a boolean method it is not found. */
    public void answer() {}

    public void fail(String why) {
        throw new IllegalStateException(why);
    }

    public static void failStatically() {
        throw new UnsupportedOperationException();
    }

    /** Sends the message back from a thread of its own; returns once it has been sent. */
    public void sendFromThread(String objectName, String methodName, String message) throws InterruptedException {
        Thread sender = new Thread(() -> Player.sendMessage(objectName, methodName, message));
        sender.start();
        sender.join();
    }

    /** From each of `threads` threads at once, `count` messages "thread:index"; returns once all are sent. */
    public void sendBurst(String objectName, String methodName, float threads, float count)
            throws InterruptedException {
        List<Thread> senders = new ArrayList<>();
        for (int t = 0; t < (int) threads; ++t) {
            final int thread = t;
            senders.add(new Thread(() -> {
                for (int i = 0; i < (int) count; ++i) Player.sendMessage(objectName, methodName, thread + ":" + i);
            }));
        }
        for (Thread sender : senders) sender.start();
        for (Thread sender : senders) sender.join();
    }

    /** Constructed with any object. */
    public static class TakesObject {
        public TakesObject(Object anything) {}
    }

    public static class Broken {
        public Broken(PlayerActivity activity) {
            throw new IllegalArgumentException("cannot start");
        }
    }

    public static class NoActivity {
        public NoActivity(String name) {}
    }

    public static class FailsToLoad {
        static final int VALUE = Integer.parseInt("not a number");

        public FailsToLoad(PlayerActivity activity) {}
    }
}
