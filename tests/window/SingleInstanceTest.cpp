// One window per user: a second start hands its design to the window that runs.

#include <QTest>
#include <QUuid>

#include "WindowFixture.h"
#include "window/SingleInstance.h"

namespace moraveen::test {
namespace {

using SingleInstanceTest = WindowFixture;

// A name of its own per test, so parallel tests and a real window never meet.
QString ScratchName() {
  return QStringLiteral("moraveen-test-") + QUuid::createUuid().toString(QUuid::Id128);
}

TEST_F(SingleInstanceTest, SecondStartHandsItsDesignToTheRunningWindow) {
  TFMain& window = ShowWindow();
  const QString name = ScratchName();
  SingleInstance running(name);
  ASSERT_TRUE(running.Listen());
  QObject::connect(&running, &SingleInstance::Requested, &window,
                   [&window](const QString& design) { window.BringForward(design.toStdString()); });

  const std::string design = WriteDesign("handed over é.xkv");
  EXPECT_TRUE(SingleInstance(name).HandOver(QString::fromStdString(design)));
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.Session().OpenedFileName() == design; }, 5000));
  EXPECT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();
}

TEST_F(SingleInstanceTest, StartWithoutDesignOnlyAsksTheWindowForward) {
  const QString name = ScratchName();
  SingleInstance running(name);
  ASSERT_TRUE(running.Listen());
  std::vector<QString> requests;
  QObject::connect(&running, &SingleInstance::Requested,
                   [&](const QString& design) { requests.push_back(design); });
  EXPECT_TRUE(SingleInstance(name).HandOver(QString()));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !requests.empty(); }, 5000));
  EXPECT_EQ(requests, std::vector<QString>{QString()});
}

TEST_F(SingleInstanceTest, ALaterStartLeavesTheNameToTheRunningOne) {
  const QString name = ScratchName();
  SingleInstance running(name);
  ASSERT_TRUE(running.Listen());
  std::vector<QString> requests;
  QObject::connect(&running, &SingleInstance::Requested,
                   [&](const QString& design) { requests.push_back(design); });

  SingleInstance later(name);
  EXPECT_FALSE(later.Listen());
  EXPECT_TRUE(later.HandOver(QStringLiteral("/x/rose.xkv")));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !requests.empty() && !requests.back().isEmpty(); }, 5000));
  EXPECT_EQ(requests.back(), QStringLiteral("/x/rose.xkv"));
}

TEST_F(SingleInstanceTest, NobodyRunningNobodyTakesIt) {
  EXPECT_FALSE(SingleInstance(ScratchName()).HandOver(QStringLiteral("/x/rose.xkv")));
}

}  // namespace
}  // namespace moraveen::test
