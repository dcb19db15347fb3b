#include "simtest.h"
class TstListfile : public QObject { Q_OBJECT private slots: void x() { QVERIFY(true); } };
QTEST_GUILESS_MAIN(TstListfile)
#include "tst_listfile.moc"
