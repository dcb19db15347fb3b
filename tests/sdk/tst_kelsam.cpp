#include "simtest.h"
class TstKelsam : public QObject { Q_OBJECT private slots: void x() { QVERIFY(true); } };
QTEST_GUILESS_MAIN(TstKelsam)
#include "tst_kelsam.moc"
