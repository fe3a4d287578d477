#pragma once

#include <QImage>
#include <iosfwd>
#include <string>

namespace moraveen::cli {

// Saves the picture as PNG in one step and reports it ("DESIGN -> OUTPUT: W x H pixels"); the
// exit status of a picture command.
int SavePicture(const QImage& picture, const std::string& design, const std::string& output, std::ostream& out,
                std::ostream& err);

}  // namespace moraveen::cli
