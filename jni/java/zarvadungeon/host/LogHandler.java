// The host's log handler: receives every log line of the game, on the thread that logs it.
package zarvadungeon.host;

public class LogHandler {
    /**
     * One line of the game's log ("LOAD DATA", "Assert failed: ...", ...). Called on the thread that logs:
     * the rendering thread, or one of the library's own threads attached to the JVM for the call.
     */
    public void onLog(String line) {}
}
