// Video input: the bytes as a file in a private folder, opened by the player
// in step mode (no pacing), started, stepped with each picture pulled from
// the callback as the program does, sought and closed.
#include "motrel.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kMaxPulls = 30;
constexpr auto kEventWait = std::chrono::milliseconds(100);

std::string g_path;

struct Events
{
    // Set before the start, since the callback pulls through it from the player's own thread.
    HDecoder handle = nullptr;
    std::mutex mutex;
    std::condition_variable changed;
    int images = 0;
    int pulls = 0;
    bool ended = false;
    std::vector<unsigned char> buffer;

    static void callback(unsigned int event, void* context)
    {
        static_cast<Events*>(context)->onEvent(event);
    }

    // Runs on the player's threads, so the lock covers every field the main thread reads. A pull
    // without a buffer only asks for the size; the second one fetches the picture and gives its
    // slot back to the player.
    void onEvent(unsigned int event)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (event == DECODER_EVENT_IMAGE) {
            ++images;
            int w = 0, h = 0;
            if (pulls < kMaxPulls && Decoder_PullImage(handle, nullptr, &w, &h) == MOTREL_S_OK && w > 0
                && h > 0) {
                // Rows are padded to 4 bytes: a width of 33 has 99 bytes of pixels and a stride of
                // 100.
                const size_t stride = (size_t(w) * 24 + 31) / 32 * 4;
                buffer.resize(stride * size_t(h));
                ++pulls;
                Decoder_PullImage(handle, buffer.data(), &w, &h);
            }
        } else {
            // An error counts as the end too, and the flag stays set, so later waits return at
            // once.
            ended = true;
        }
        changed.notify_all();
    }

    // Waits for a picture after `seen`, or the end.
    bool waitAfter(int seen)
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, kEventWait, [&] { return images > seen || ended; });
        return images > seen && !ended;
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char dir[] = "/tmp/ze-fuzz-video-XXXXXX";
    if (!mkdtemp(dir))
        std::abort();
    g_path = std::string(dir) + "/input";
    Motrel_Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(g_path.c_str(), "wb");
    if (!f)
        std::abort();
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);

    Events ev;
    // The leading star selects step mode and is not part of the path.
    ev.handle = Decoder_Open(("*" + g_path).c_str());
    if (!ev.handle)
        return 0;
    if (Decoder_StartWithCallback(ev.handle, &Events::callback, &ev) == MOTREL_S_OK) {
        int seen = 0;
        ev.waitAfter(seen);
        for (int i = 0; i < kMaxPulls; ++i) {
            {
                // The count is taken before the step, so a picture that arrives before the wait
                // begins still counts as new.
                std::lock_guard<std::mutex> lock(ev.mutex);
                seen = ev.images;
                if (ev.ended || ev.pulls >= kMaxPulls)
                    break;
            }
            if (Decoder_Step(ev.handle) != MOTREL_S_OK || !ev.waitAfter(seen))
                break;
        }
        int duration = 0;
        Decoder_get_Duration(ev.handle, &duration);
        // An unknown duration stays 0 and seeks to the start.
        Decoder_Seek(ev.handle, duration / 2);
        {
            std::lock_guard<std::mutex> lock(ev.mutex);
            seen = ev.images;
        }
        Decoder_Step(ev.handle);
        ev.waitAfter(seen);
    }
    // The player is closed while `ev` still exists, because its threads use it as the callback
    // context.
    Decoder_Close(ev.handle);
    std::remove(g_path.c_str());
    return 0;
}
