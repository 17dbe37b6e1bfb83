#pragma once
// The page's side of the web backend (platform/web/library.js), as C functions. Only the web build
// has them.

#include <cstdint>

extern "C" {

// Browser storage (localStorage): every call is committed when it returns. Values are bytes.
// A malloc'd copy of the value (free it), or null when the key is not there.
char* riddlet_storage_get(const char* key, int* length);
// 0 when the browser refuses the write (storage full or switched off).
int riddlet_storage_set(const char* key, const char* bytes, int length);
void riddlet_storage_remove(const char* key);
// A malloc'd JSON array of the keys that start with `prefix`.
char* riddlet_storage_keys(const char* prefix);

// A malloc'd list of the regular files under `folder` in the page's file system, one generic
// relative path a line; null when the folder is missing or holds a link.
char* riddlet_list_files(const char* folder);

// Starts a GET through fetch(); riddlet_fetch_done(id, ...) answers on a later turn of the page.
void riddlet_fetch(int id, const char* url, int timeoutMs);

// The canvas's size in device pixels, following the page unless the page fixed it (?size=).
void riddlet_canvas_size(int* width, int* height);
// Copies `count` rectangles (x, y, w, h each) of an RGBA frame of width x height onto the canvas,
// or all of it when the canvas has lost what it showed (resized, its context lost and restored).
void riddlet_present(const void* rgba, int width, int height, const int* rects, int count);
// Ends one animation frame of the page, for its figures (Module.riddletFrames): the time the
// game's code took in it, the game steps it ran and the game's clock after them.
void riddlet_frame_done(double workMs, int steps, double gameSeconds);

// Web Audio. Voices are numbered by the caller; clips are uploaded once, keyed by `clip`: a
// buffer of `frames` made by riddlet_audio_clip, then filled in parts. A voice of a clip not yet
// filled starts when it is.
void riddlet_audio_clip(double clip, int frames);
void riddlet_audio_fill(double clip, const int16_t* pcm, int first, int frames);
void riddlet_audio_start(double voice, double clip, int loop, float gain);
void riddlet_audio_gain(double voice, float gain);
void riddlet_audio_pause(double voice, int paused);
void riddlet_audio_stop(double voice);

// Sends the canvas's pointer, the keys, the back key and the page's visibility to riddlet_pointer,
// riddlet_key and riddlet_focus (platform/web/WebPage.cpp).
void riddlet_page_listen(void);

void riddlet_open_url(const char* url);
// navigator.vibrate(pattern) of `count` milliseconds (on, off, on, …) where the browser has it.
void riddlet_vibrate(const int* pattern, int count);
// One line on the browser console (console.log).
void riddlet_console_line(const char* line);
}
