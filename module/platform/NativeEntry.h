// The module's entry points that the host calls: the start entry and the host's answers.
#pragma once

// Called by the host when its drawing surface exists (width × height pixels), and again when the drawing
// context was re-created. Runs on the engine's main thread.
void nativeInit(int width, int height);

// The host's answers; safe to call from any thread (each stores one integer for the game loop to read).
void exitGame();
void takeReword();
void setMovieError(int error);
void checkAppInstall(int installed);
void jniSetReviewCnt(int count);
