#include <QtTest>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

#include "base/SecretMemory.h"

class SecretMemoryTest : public QObject {
  Q_OBJECT
 private slots:
  void aProcessHoldingASecretTakesNoCoreDump() {
#ifndef Q_OS_LINUX
    QSKIP("only Linux marks a process as not dumpable");
#else
    QCOMPARE(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 1);
    q5::keepOutOfCoreDumps();
    QCOMPARE(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
#endif
  }

  // The characters go from memory with the last holder of the text.
  void aWipedTextLeavesNoCharacters() {
    QString password = QString::fromLatin1("123456");
    QString copy = password;
    const QChar* const characters = password.constData();
    q5::wipe(copy);
    QVERIFY(copy.isEmpty());
    QCOMPARE(password, QString("123456"));
    q5::wipe(password);
    QVERIFY(password.isEmpty());
    // Emptied, the text keeps its buffer: what it held is still there to look at.
    QCOMPARE(password.constData(), characters);
    for (int i = 0; i < 6; ++i) QCOMPARE(characters[i], QChar());
  }
};

QTEST_GUILESS_MAIN(SecretMemoryTest)
#include "tst_SecretMemory.moc"
