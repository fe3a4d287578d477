/*
 * Builds the about page from top to bottom. A header carries the program's name, the about picture
 * sits centred in a fixed-size label, and a wrapped licence line closes the page. The link in the
 * licence opens outside the program.
 */
#include "window/AboutPage.h"

#include <QLabel>
#include <QVBoxLayout>

#include "window/Artwork.h"
#include "window/PageParts.h"

namespace moraveen {
namespace {

// The page's last line.
QString LicenceText() {
  return QStringLiteral(
      "Free software: you may share and change it under the "
      "<a href=\"https://www.gnu.org/licenses/gpl-3.0.html\">GNU General Public License</a>, "
      "version 3 or (at your option) any later version. It comes with no warranty.");
}

}  // namespace

AboutPage::AboutPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("tabAbout"));
  imgLogoAbout = new QLabel(this);
  imgLogoAbout->setObjectName(QStringLiteral("imgLogoAbout"));
  // The label is fixed to the picture's own size and does not scale, so the picture shows pixel
  // for pixel.
  imgLogoAbout->setFixedSize(AboutPictureWidth, AboutPictureHeight);
  imgLogoAbout->setScaledContents(false);
  imgLogoAbout->setPixmap(AboutPicture());

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(PageHeader(QStringLiteral("Moraveen"), this));
  // Stretch 1 gives the picture all the spare height, which keeps the header at the top and the
  // licence at the bottom.
  layout->addWidget(imgLogoAbout, 1, Qt::AlignCenter);
  auto* licence = NamedLabel(QStringLiteral("LabelLicence"), LicenceText(), this);
  licence->setAlignment(Qt::AlignCenter);
  licence->setWordWrap(true);
  // Qt opens the link in the system's browser itself instead of only emitting linkActivated.
  licence->setOpenExternalLinks(true);
  licence->setContentsMargins(16, 8, 16, 16);
  layout->addWidget(licence);
}

}  // namespace moraveen
