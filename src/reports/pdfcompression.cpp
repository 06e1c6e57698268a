#include "reports/pdfcompression.h"

#include <pthread.h>
#include <zlib.h>

namespace vt::reports {

namespace {
// The thread's mark is kept under a key of the thread library, not in a thread_local: a lone
// one-byte thread-local object made the linker lay out a program whose protected relocation area
// began on a page no segment maps, and the loader refused to start it.
pthread_key_t fastKey() {
    static const pthread_key_t key = [] {
        pthread_key_t k{};
        pthread_key_create(&k, nullptr);
        return k;
    }();
    return key;
}
bool fastHere() { return pthread_getspecific(fastKey()) != nullptr; }
void setFastHere(bool fast) {
    static char mark;
    pthread_setspecific(fastKey(), fast ? &mark : nullptr);
}
}  // namespace

FastPdfCompression::FastPdfCompression() : before_(fastHere()) { setFastHere(true); }
FastPdfCompression::~FastPdfCompression() { setFastHere(before_); }

namespace {
int levelFor(int asked) { return fastHere() && asked == Z_DEFAULT_COMPRESSION ? kFastPdfLevel : asked; }
}  // namespace

}  // namespace vt::reports

// Qt's PDF writer starts each page's stream here (it asks for the default level). The program's
// own definition stands before zlib's for every caller in the process, so it forwards everything
// exactly as zlib's own deflateInit does and changes only the default level, on a thread inside a
// FastPdfCompression.
extern "C" int deflateInit_(z_streamp strm, int level, const char* version, int streamSize) {
    return deflateInit2_(strm, vt::reports::levelFor(level), Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY, version, streamSize);
}
