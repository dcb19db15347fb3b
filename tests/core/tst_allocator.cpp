#include "zeallocator.h"

#include <QtTest>

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Large blocks must keep their own mappings after others were freed: glibc
// otherwise raises its threshold to the size of the last freed block, and
// from then on such blocks come from the heaps and stay resident.
class TestAllocator : public QObject
{
    Q_OBJECT

private slots:
    void largeBlocksStayMappedAfterOthersWereFreed_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("mapped");
        QTest::newRow("below the threshold") << ZeLargeBlockBytes / 4 << false;
        QTest::newRow("a 720p frame") << 1280 * 720 * 3 << true;
        QTest::newRow("a 1080p frame") << 1920 * 1080 * 3 << true;
    }
    void largeBlocksStayMappedAfterOthersWereFreed()
    {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        QSKIP("glibc's own allocator only");
#else
        QFETCH(int, bytes);
        QFETCH(bool, mapped);
        ZeTuneAllocator();
        // A block of the same size freed first is what moves glibc's
        // threshold when it is left to slide.
        // (volatile: the compiler may drop a block nobody uses.)
        void* volatile freed = std::malloc(size_t(bytes));
        std::free(freed);
        const size_t before = mallinfo2().hblkhd;
        void* volatile block = std::malloc(size_t(bytes));
        QVERIFY(block);
        const size_t during = mallinfo2().hblkhd;
        std::free(block);
        QCOMPARE(during > before, mapped);
        QCOMPARE(mallinfo2().hblkhd, before);
#endif
    }
};

QTEST_APPLESS_MAIN(TestAllocator)
#include "tst_allocator.moc"
