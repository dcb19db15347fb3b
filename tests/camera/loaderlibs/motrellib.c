/* A video library without Encoder_Open, for the loader tests. */
#define EXPORT __attribute__((visibility("default")))
EXPORT void Motrel_Init(void) {}
EXPORT int Encoder_Push(void* h, const void* p, int t) { (void)h; (void)p; (void)t; return 0; }
EXPORT void Encoder_Close(void* h) { (void)h; }
