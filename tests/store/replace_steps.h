#pragma once

#include <QTest>

#include "store/atomic_file.h"

Q_DECLARE_METATYPE(TReplaceStep)

// One row per step of a file replacement: the step made to fail, and whether
// the new content is already in place when it fails.
inline void AddReplaceStepRows() {
    QTest::addColumn<TReplaceStep>("step");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("check target") << TReplaceStep::CheckTarget << false;
    QTest::newRow("create temporary") << TReplaceStep::CreateTemporary << false;
    QTest::newRow("write") << TReplaceStep::Write << false;
    QTest::newRow("flush") << TReplaceStep::Flush << false;
    QTest::newRow("rename") << TReplaceStep::Rename << false;
    QTest::newRow("flush directory") << TReplaceStep::FlushDirectory << true;
}
