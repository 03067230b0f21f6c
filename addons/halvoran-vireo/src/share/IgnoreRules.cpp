#include "addons/halvoran-vireo/src/share/IgnoreRules.h"

#include <cstring>

namespace HALVORAN_VIREO {
namespace {

using Rule = HALVORAN_SCREENCAPTURE::ScreenCapture::IgnoredWindow;

std::vector<Rule> RulesForHandle(const nectra::CallScopedBuffer<char>& handle) {
  int64_t windowId = 0;
  if (handle.length == sizeof windowId) std::memcpy(&windowId, handle.data, sizeof windowId);
  if (windowId == 0) return {};
  return {{.type = Rule::kByWindowId, .windowId = windowId}};
}

std::vector<Rule> RulesForProcess(int32_t pid, const std::vector<std::string>& titles) {
  std::vector<Rule> rules;
  Rule rule{.type = Rule::kByProcess, .matchMode = Rule::kTitleEqual, .pid = pid};
  for (const std::string& title : titles) {
    rule.title.fill('\0');
    title.copy(rule.title.data(), rule.title.size());
    rules.push_back(rule);
  }
  // This rule keeps the last title, so that removing another request's rules for the process leaves it.
  rule.matchMode = Rule::kLayerDifferent;
  rules.push_back(rule);
  return rules;
}

}  // namespace

std::vector<Rule> IgnoreRulesFor(const ShareIgnoredWindow& window) {
  switch (window.ignoreType) {
    case ShareIgnoreWindowType::kWindow: return RulesForHandle(window.windowHandle);
    case ShareIgnoreWindowType::kProcess:
      return RulesForProcess(static_cast<int32_t>(window.windowPid), window.windowTitles);
  }
  return {};
}

}  // namespace HALVORAN_VIREO
