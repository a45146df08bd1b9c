// The host's sound: the game's effects and music, played by the platform's own players.
package zarvadungeon.host;

public class SoundPlayer {
    // Each call comes on the rendering thread. `file` is the sound's name under the resource root
    // ("sound/stair.wav", an asset's name when the resources are the app's assets); `path` is where it is
    // (a file, or "<archive>/<entry>" when the resources are an archive read in place).

    /** Load an effect ahead of its first play (a SoundPool's load). */
    public void preloadEffect(String file, String path) {}
    /** Play an effect once, over whatever plays. */
    public void playEffect(String file, String path) {}
    /** Start the background music in place of any other, looping when asked. */
    public void playMusic(String file, String path, boolean loop) {}
    public void stopMusic() {}
    /** The app went to the background: hold the music where it is. */
    public void pauseMusic() {}
    /** The app is back: go on from where the music was held. */
    public void resumeMusic() {}
}
