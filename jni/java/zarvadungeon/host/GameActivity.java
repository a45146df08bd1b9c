// The native library's entry points as the phone's host activity sees them (libzarva_jni.so).
package zarvadungeon.host;

public final class GameActivity {
    private GameActivity() {}

    // Driving the game, on the rendering thread.
    /**
     * The start entry: the drawing surface in pixels, the resource root (a folder, or a zip archive read in
     * place), the writable folder and the device's locale as a BCP-47 tag ("ja-JP"). Called again when the
     * drawing context is re-created; the thread of the latest call is the one that runs the frames.
     */
    public static native boolean nativeStart(int width, int height, String resources, String dataDir,
                                             String locale);
    /** One frame of the game; false before the start and once the game has ended. */
    public static native boolean nativeFrame();
    /** The scene's main layer ("TitleSceneLayer", ...), or "" when there is none. */
    public static native String nativeSceneName();
    /** The running scene's label texts and picture names, one a line; for the host's own checks. */
    public static native String nativeSceneTexts();

    // Input, from any thread: it runs at the start of the next frame.
    /** action 0 down, 1 move, 2 up, 3 cancel; x and y in window pixels from the top left. */
    public static native void nativeTouch(int action, float x, float y);
    /** A held direction of a gamepad's d-pad or a keyboard (1 up, 2 down, 3 left, 4 right), pressed or let go. */
    public static native void nativeKey(int direction, boolean down);
    public static native void nativeBackKey();
    public static native void nativePause();
    public static native void nativeResume();
    /** The device's locale changed (a BCP-47 tag): the next text the game chooses follows it. */
    public static native void nativeSetLocale(String locale);

    /** Where the game's commands go (null: none); any thread. */
    public static native void nativeSetMessageHandler(MessageHandler handler);
    /** The folders the phone keeps its fonts in, for the start ("/system/fonts" when never called); any thread. */
    public static native void nativeSetFontFolders(String[] folders);
    /** Who plays the game's effects and music (null: nobody); any thread. */
    public static native void nativeSetSoundPlayer(SoundPlayer player);
    /** Where the game's log lines go besides the system log (null: nowhere else); any thread. */
    public static native void nativeSetLogHandler(LogHandler handler);

    // The host's answers, from any thread.
    public static native void exitGame();
    public static native void takeReword();
    public static native void setMovieError(int error);
    /** The answer to "checkApp", given inside MessageHandler.onMessageBox for it. */
    public static native void checkAppInstall(int installed);
}
