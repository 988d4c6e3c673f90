package com.vqx.Quenby.voicerecognizer;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import org.stillroom.bridge.PlayerActivity;

/** How the tests steer the plugin stand-in and read its record, without calls that the record would show. */
public class StandInControl {
    public StandInControl(PlayerActivity activity) {}

    /** The outcome the next set-up answers with ("true" unless told otherwise). */
    public static void answerSetupWith(String answer) {
        MainActivity.setupAnswer = answer;
    }

    /** Sends text from a thread of its own as a "result", "log" or "error" message; returns at once. */
    public static void sendFromThread(String kind, String text) {
        final String method;
        switch (kind) {
            case "result":
                method = MainActivity.resultMethod;
                break;
            case "log":
                method = MainActivity.logMethod;
                break;
            case "error":
                method = MainActivity.crashMethod;
                break;
            default:
                throw new IllegalArgumentException("no message kind " + kind);
        }
        MainActivity.startThread(() -> MainActivity.send(method, text));
    }

    /** Returns once every message the stand-in's threads were to send has been sent. */
    public static void awaitThreads() throws InterruptedException {
        while (true) {
            Thread next;
            synchronized (MainActivity.threads) {
                if (MainActivity.threads.isEmpty()) return;
                next = MainActivity.threads.remove(0);
            }
            next.join();
        }
    }

    /** Writes the record of every call so far to the file, one line per call, in UTF-8. */
    public static void writeCalls(String path) throws IOException {
        synchronized (MainActivity.calls) {
            Files.write(Paths.get(path), MainActivity.calls, StandardCharsets.UTF_8);
        }
    }
}
