package org.stillroom.bridge;

/**
 * The player as Java plugins see it: the application's current activity, and the way back into the scene.
 * The engine loads this class for each of its Java bridges and links {@link #sendMessage} to that bridge.
 */
public final class Player {
    /** The application's current activity; plugins are constructed with it. */
    public static final PlayerActivity currentActivity = new PlayerActivity();

    private Player() {}

    /**
     * Sends a message to the scene object named {@code objectName}: on the main loop, at the start of the
     * next frame, every component of that object that has the operation {@code methodName} is called with
     * {@code message}. May be called from any thread; returns at once.
     */
    public static native void sendMessage(String objectName, String methodName, String message);
}
