#pragma once

#include <string>
#include <vector>

#include "settings/uTargetCore.h"

namespace moraveen::test {

// The settings store's host: keeps the messages and counts the requests to close.
struct RecordingHost : ISettingsHost {
  std::vector<std::string> messages;
  int closeRequests = 0;

  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void CloseMainWindow() override { ++closeRequests; }
};

}  // namespace moraveen::test
