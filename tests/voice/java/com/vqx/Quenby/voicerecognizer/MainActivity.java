package com.vqx.Quenby.voicerecognizer;

import java.util.ArrayList;
import java.util.List;
import org.stillroom.bridge.Player;
import org.stillroom.bridge.PlayerActivity;

/**
 * A stand-in for the recogniser plugin, for tests. It has the plugin's methods with their argument and
 * result types, records every call made on it, answers the set-up with an outcome from a thread of its own,
 * and sends recognised phrases, log lines and errors when a test asks it to (through StandInControl). It
 * recognises nothing.
 *
 * A record line is "static|instance name(descriptor) arguments...", each string argument in double quotes
 * and each float as the hex of its bits ("0x00000001"); a construction is "new activity" (or "new null").
 */
public class MainActivity {
    // What the plugin was told, and what the tests see and control (StandInControl).
    static String receiverObject = "";
    static String logMethod = "";
    static String resultMethod = "";
    static String partialResultMethod = "";
    static String crashMethod = "";
    static String initMethod = "";
    static String setupAnswer = "true";
    static final List<String> calls = new ArrayList<>();
    static final List<Thread> threads = new ArrayList<>();

    public MainActivity(PlayerActivity activity) {
        record("new " + (activity == null ? "null" : "activity"));
    }

    public static void setRecieverObjectName(String name) {
        recordStatic("setRecieverObjectName(Ljava/lang/String;)V", name);
        receiverObject = name;
    }

    public static void setLogReceiverMethodName(String name) {
        recordStatic("setLogReceiverMethodName(Ljava/lang/String;)V", name);
        logMethod = name;
    }

    public static void setRecognitionResultRecieverMethod(String name) {
        recordStatic("setRecognitionResultRecieverMethod(Ljava/lang/String;)V", name);
        resultMethod = name;
    }

    public static void setRecognitionPartialResultRecieverMethod(String name) {
        recordStatic("setRecognitionPartialResultRecieverMethod(Ljava/lang/String;)V", name);
        partialResultMethod = name;
    }

    public static void setCrashMessageRecieverMethod(String name) {
        recordStatic("setCrashMessageRecieverMethod(Ljava/lang/String;)V", name);
        crashMethod = name;
    }

    public static void setInitializationCompleteMethod(String name) {
        recordStatic("setInitializationCompleteMethod(Ljava/lang/String;)V", name);
        initMethod = name;
    }

    public void setBaseGrammarFile(String name) {
        recordInstance("setBaseGrammarFile(Ljava/lang/String;)V", name);
    }

    public void setThreshold(float threshold) {
        record("instance setThreshold(F)V " + String.format("0x%08x", Float.floatToRawIntBits(threshold)));
    }

    /** Answers with the set-up outcome from a thread of its own, after returning. */
    public void runRecognizerSetup(String language) {
        recordInstance("runRecognizerSetup(Ljava/lang/String;)V", language);
        final String answer = setupAnswer;
        startThread(() -> send(initMethod, answer));
    }

    public boolean addWordIntoDictionary(String word, String phones) {
        recordInstance("addWordIntoDictionary(Ljava/lang/String;Ljava/lang/String;)Z", word, phones);
        return true;
    }

    public boolean addGrammarString(String name, String grammar) {
        recordInstance("addGrammarString(Ljava/lang/String;Ljava/lang/String;)Z", name, grammar);
        return true;
    }

    public boolean setKeyword(String keyword) {
        recordInstance("setKeyword(Ljava/lang/String;)Z", keyword);
        return true;
    }

    public void startListening() {
        recordInstance("startListening()V");
    }

    public void stopListening() {
        recordInstance("stopListening()V");
    }

    public void switchSearch(String name) {
        recordInstance("switchSearch(Ljava/lang/String;)V", name);
    }

    public boolean setSearchKeyword() {
        recordInstance("setSearchKeyword()Z");
        return true;
    }

    static void send(String method, String text) {
        Player.sendMessage(receiverObject, method, text);
    }

    static void startThread(Runnable work) {
        Thread thread = new Thread(work);
        synchronized (threads) {
            threads.add(thread);
        }
        thread.start();
    }

    private static void recordStatic(String method, String... args) {
        record("static " + method + quoted(args));
    }

    private static void recordInstance(String method, String... args) {
        record("instance " + method + quoted(args));
    }

    private static String quoted(String... args) {
        StringBuilder text = new StringBuilder();
        for (String arg : args) text.append(" \"").append(arg).append('"');
        return text.toString();
    }

    private static void record(String line) {
        synchronized (calls) {
            calls.add(line);
        }
    }
}
