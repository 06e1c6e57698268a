// The fast packing of PDF pages: inside a FastPdfCompression the pages Qt's PDF writer packs on
// that thread come out at the fast level, and every other user of zlib (another thread, a level
// asked for, the time after) gets what it asks for.
#include <QBuffer>
#include <QPdfWriter>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <thread>

#include "reports/pdfcompression.h"

namespace {

using vt::reports::FastPdfCompression;

std::string text() {
    std::string t;
    for (int i = 0; i < 4000; ++i) t += "Destroyer " + std::to_string(i) + "\tDestroyer\tAverage " + std::to_string(i * 7919 % 1000) + "\n";
    return t;
}

// The input packed through deflateInit at `level`, or through deflateInit2 at `exact` when given.
std::string packed(const std::string& in, int level, int exact = -2) {
    z_stream z{};
    const int init = exact == -2 ? deflateInit(&z, level) : deflateInit2(&z, exact, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    EXPECT_EQ(init, Z_OK);
    std::string out(deflateBound(&z, in.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

QByteArray pdfOfLines() {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        QTextDocument doc;
        doc.setPlainText(QString::fromStdString(text()));
        doc.print(&writer);
    }
    return buffer.data();
}

TEST(FastPdfCompression, PacksOnlyItsOwnThreadsDefaultLevelAndOnlyWhileItLives) {
    const std::string in = text();
    const std::string normal = packed(in, 0, 6), fast = packed(in, 0, vt::reports::kFastPdfLevel), best = packed(in, 0, 9);
    ASSERT_NE(normal, fast);
    EXPECT_EQ(packed(in, Z_DEFAULT_COMPRESSION), normal) << "outside, zlib's own default";
    {
        const FastPdfCompression scope;
        EXPECT_EQ(packed(in, Z_DEFAULT_COMPRESSION), fast);
        EXPECT_EQ(packed(in, 9), best) << "a level asked for is kept";
        {
            const FastPdfCompression inner;
        }
        EXPECT_EQ(packed(in, Z_DEFAULT_COMPRESSION), fast) << "an inner scope leaves the outer one's";
        std::string other;
        std::thread([&] { other = packed(in, Z_DEFAULT_COMPRESSION); }).join();
        EXPECT_EQ(other, normal) << "another thread";
    }
    EXPECT_EQ(packed(in, Z_DEFAULT_COMPRESSION), normal) << "after";
    // The inflated text is the same whichever level packed it.
    for (const std::string* p : {&normal, &fast}) {
        std::string back(in.size(), '\0');
        uLongf n = back.size();
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(back.data()), &n, reinterpret_cast<const Bytef*>(p->data()), p->size()), Z_OK);
        EXPECT_EQ(back.substr(0, n), in);
    }
}

// The level reaches Qt's writer: its pages of text come out larger, and still a whole PDF.
TEST(FastPdfCompression, ReachesThePdfWriter) {
    const QByteArray normal = pdfOfLines();
    QByteArray fast;
    {
        const FastPdfCompression scope;
        fast = pdfOfLines();
    }
    EXPECT_TRUE(fast.startsWith("%PDF-") && fast.trimmed().endsWith("%%EOF"));
    EXPECT_GT(fast.size(), normal.size());
    EXPECT_EQ(fast.count("/Type /Page\n"), normal.count("/Type /Page\n"));
}

}  // namespace
