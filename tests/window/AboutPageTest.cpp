// The About page names the licence.

#include <QLabel>

#include "WindowFixture.h"

namespace moraveen::test {
namespace {

using AboutPageTest = WindowFixture;

// Clicking sbAbout must bring the licence label into view; both text checks match phrases only, so
// the label may hold more around them, and the first failure prints it whole.
TEST_F(AboutPageTest, NamesTheLicence) {
  ShowWindow();
  Click("sbAbout");
  auto* licence = Find<QLabel>("LabelLicence");
  ASSERT_NE(licence, nullptr);
  EXPECT_TRUE(licence->isVisible());
  const QString text = licence->text();
  EXPECT_TRUE(text.contains(QStringLiteral("GNU General Public License"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("version 3 or (at your option) any later version")));
}

}  // namespace
}  // namespace moraveen::test
