#ifndef ZEALLOCATOR_H
#define ZEALLOCATOR_H

// Keeps large blocks out of the heap for the whole run. Camera frames (up to
// 24 MB) and the encoders' buffers come and go from several threads; glibc's
// sliding mmap threshold would move them into the heaps after the first few
// are freed, where they fragment and resident memory grows with every
// recording. Call once at start, before threads begin; a no-op elsewhere.
void ZeTuneAllocator();

// Blocks at least this large get their own mapping and go back to the system
// when freed.
constexpr int ZeLargeBlockBytes = 256 * 1024;

#endif
