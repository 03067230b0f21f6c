/*
 * Turns each listener callback into one line of text and puts it in an inbox, where a test
 * collects the lines in the order of the calls. The three lists are passed on in the order they
 * came, and the tests read them as the changed cards, the list before and the list after.
 */
#pragma once

#include <string>

#include "libs/halvoran-capturecard/src/IHalvoranCaptureCardManager.h"
#include "tests/support/DeviceChange.h"
#include "tests/support/Inbox.h"

namespace HALVORAN_CAPTURECARD {

class RecordingListener : public IHalvoranCaptureCardListener {
 public:
  using Cards = const CaptureCardDevice*;

  void OnDevicesAdded(Cards a, int aCount, Cards b, int bCount, Cards c, int cCount) override {
    changes.Add(support::DescribeChange("added", a, aCount, b, bCount, c, cCount));
  }
  void OnDevicesRemoved(Cards a, int aCount, Cards b, int bCount, Cards c, int cCount) override {
    changes.Add(support::DescribeChange("removed", a, aCount, b, bCount, c, cCount));
  }
  void OnDevicesSignalAdded(Cards a, int aCount, Cards b, int bCount, Cards c, int cCount) override {
    changes.Add(support::DescribeChange("signal added", a, aCount, b, bCount, c, cCount));
  }
  void OnDevicesSignalRemoved(Cards a, int aCount, Cards b, int bCount, Cards c, int cCount) override {
    changes.Add(support::DescribeChange("signal removed", a, aCount, b, bCount, c, cCount));
  }

  // Holds finished text, so no card pointer is kept after its callback returns.
  support::Inbox<std::string> changes;
};

}  // namespace HALVORAN_CAPTURECARD
