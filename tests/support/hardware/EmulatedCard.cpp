#include "tests/support/hardware/EmulatedCard.h"

#include <linux/usb/ch9.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace support {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kHidInterface = 9;
constexpr int kSignalReport = 0x11;
constexpr size_t kSignalReportSize = 59;

// Vendor 0x2935, product 0x000c, strings 1 to 3; then one configuration with one HID interface.
constexpr char kDescriptors[] =
    "12010002EF02014035290C00000101020301"
    "090212000101008032"
    "090409000003000000";

int NextAddress() {
  static int plugged = 0;
  return 2 + plugged++ % 126;
}

Bytes StringDescriptor(const std::string& text) {
  Bytes descriptor{static_cast<uint8_t>(2 + 2 * text.size()), USB_DT_STRING};
  for (const char letter : text) {
    descriptor.insert(descriptor.end(), {static_cast<uint8_t>(letter), 0});
  }
  return descriptor;
}

/// The calling program ended in the middle of its call.
struct CallerGone {};

/// Memory of the calling program, which gets our changes when its call completes.
template <typename T>
class Remote {
 public:
  Remote(UMockdevIoctlData* holder, size_t pointerOffset, size_t size = sizeof(T))
      : m_data(umockdev_ioctl_data_resolve(holder, pointerOffset, size, nullptr),
               &umockdev_ioctl_data_unref) {
    if (!m_data) throw CallerGone();
  }

  UMockdevIoctlData* Data() const { return m_data.get(); }
  T* Get() const { return reinterpret_cast<T*>(m_data->data); }
  T* operator->() const { return Get(); }

 private:
  std::unique_ptr<UMockdevIoctlData, decltype(&umockdev_ioctl_data_unref)> m_data;
};

/// The one transfer in flight on an open node.
struct Transfer {
  Remote<usbdevfs_urb> urb;
  bool isDone = false;

  static Transfer* Of(UMockdevIoctlClient* client) {
    return static_cast<Transfer*>(g_object_get_data(G_OBJECT(client), "transfer"));
  }

  static void Set(UMockdevIoctlClient* client, Transfer* transfer) {
    g_object_set_data_full(G_OBJECT(client), "transfer", transfer,
                           [](gpointer old) { delete static_cast<Transfer*>(old); });
  }

  void Finish(int status) {
    urb->status = status;
    isDone = true;
  }
};

}  // namespace

/// Plays the card and the kernel's usbfs in one.
class EmulatedCard::Firmware {
 public:
  explicit Firmware(const Options& options)
      : m_strings{{4, USB_DT_STRING, 0x09, 0x04},
                  StringDescriptor(options.manufacturer),
                  StringDescriptor(options.product),
                  StringDescriptor(options.serial)},
        m_input(options.input) {}

  void SetInput(std::optional<uint32_t> input) {
    const std::scoped_lock lock(m_mutex);
    m_input = input;
  }

  bool HasKernelDriver() {
    const std::scoped_lock lock(m_mutex);
    return m_hasKernelDriver;
  }

  void OnIoctl(UMockdevIoctlClient* client) {
    const std::scoped_lock lock(m_mutex);
    int error = 0;
    try {
      error = Execute(client, umockdev_ioctl_client_get_arg(client));
    } catch (const CallerGone&) {
      error = EFAULT;
    }
    umockdev_ioctl_client_complete(client, error ? -1 : 0, error);
  }

 private:
  /// Answers 0 or an errno value.
  int Execute(UMockdevIoctlClient* client, UMockdevIoctlData* argument) {
    Transfer* transfer = Transfer::Of(client);
    switch (umockdev_ioctl_client_get_request(client)) {
      case USBDEVFS_GET_CAPABILITIES: *Remote<uint32_t>(argument, 0).Get() = 0; return 0;
      case USBDEVFS_GETDRIVER:
        std::strcpy(Remote<usbdevfs_getdriver>(argument, 0)->driver, "usbhid");
        return m_hasKernelDriver ? 0 : ENODATA;
      case USBDEVFS_IOCTL:
        m_hasKernelDriver = Remote<usbdevfs_ioctl>(argument, 0)->ioctl_code != USBDEVFS_DISCONNECT;
        return 0;
      case USBDEVFS_CLAIMINTERFACE: return Claim();
      case USBDEVFS_RELEASEINTERFACE: m_isClaimed = false; return 0;
      case USBDEVFS_SUBMITURB: return Submit(client, {argument, 0});
      case USBDEVFS_DISCARDURB:
        if (!transfer || transfer->isDone) return EINVAL;
        transfer->Finish(-ENOENT);
        return 0;
      case USBDEVFS_REAPURBNDELAY:
        if (!transfer || !transfer->isDone) return EAGAIN;
        umockdev_ioctl_data_set_ptr(Remote<void*>(argument, 0).Data(), 0, transfer->urb.Data());
        Transfer::Set(client, nullptr);
        return 0;
      default: return ENOTTY;
    }
  }

  /// Every other attempt finds the interface taken, as if a second program were polling the card.
  int Claim() {
    m_isClaimed = !m_hasKernelDriver && ++m_claims % 2 == 0;
    return m_isClaimed ? 0 : EBUSY;
  }

  int Submit(UMockdevIoctlClient* client, Remote<usbdevfs_urb> urb) {
    const Remote<usb_ctrlrequest> setup(urb.Data(), offsetof(usbdevfs_urb, buffer), urb->buffer_length);
    if ((setup->bRequestType & USB_RECIP_MASK) == USB_RECIP_INTERFACE && !m_isClaimed) return EBUSY;
    auto* transfer = new Transfer{std::move(urb)};
    Transfer::Set(client, transfer);
    if (const auto answer = Answer(*setup.Get())) {
      const size_t size = std::min<size_t>(answer->size(), setup->wLength);
      std::copy_n(answer->begin(), size, reinterpret_cast<uint8_t*>(setup.Get() + 1));
      transfer->urb->actual_length = static_cast<int>(size);
      transfer->Finish(answer->empty() ? -EPIPE : 0);
    }
    return 0;
  }

  /// No bytes refuse the request; no value leaves it pending.
  std::optional<Bytes> Answer(const usb_ctrlrequest& setup) const {
    const size_t index = setup.wValue & 0xff;
    if (setup.bRequestType == USB_DIR_IN && setup.bRequest == USB_REQ_GET_DESCRIPTOR &&
        setup.wValue >> 8 == USB_DT_STRING && index < m_strings.size()) {
      return m_strings[index];
    }
    if (setup.bRequestType != 0xA1 || setup.bRequest != 1 || setup.wValue != (0x0100 | kSignalReport) ||
        setup.wIndex != kHidInterface || setup.wLength != kSignalReportSize) {
      return Bytes();
    }
    if (!m_input) return std::nullopt;
    Bytes report(kSignalReportSize, 0xee);
    report[0] = kSignalReport;
    std::memcpy(&report[1], &*m_input, sizeof *m_input);
    return report;
  }

  const std::vector<Bytes> m_strings;

  std::mutex m_mutex;  // guards the members below
  std::optional<uint32_t> m_input;
  bool m_hasKernelDriver = true;
  bool m_isClaimed = false;
  unsigned m_claims = 0;
};

EmulatedCard::EmulatedCard(Testbed& testbed, Options options)
    : m_testbed(testbed),
      m_options(std::move(options)),
      m_address(NextAddress()),
      m_firmware(std::make_shared<Firmware>(m_options)) {
  m_testbed.HandleIoctls(Node(), std::bind_front(&Firmware::OnIoctl, m_firmware));
  const g_autofree gchar* description = g_strdup_printf(
      "P: %s\nN: %s\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: DEVNAME=%s\n"
      "A: busnum=1\\n\nA: devnum=%d\\n\nA: speed=480\\n\nA: bConfigurationValue=1\\n\nH: descriptors=%s\n",
      DevicePath().c_str(), Node().c_str() + std::strlen("/dev/"), Node().c_str(), m_address, kDescriptors);
  m_testbed.Add(description);
}

EmulatedCard::~EmulatedCard() {
  // A program may still have the card open, and umockdev ends a call on a node whose device or handler has
  // gone by aborting the program. So the card is only announced as gone.
  m_testbed.Unplug("/sys" + DevicePath());
}

void EmulatedCard::SetInput(std::optional<uint32_t> input) { m_firmware->SetInput(input); }

bool EmulatedCard::HasKernelDriver() const { return m_firmware->HasKernelDriver(); }

std::string EmulatedCard::Id() const { return "2935000c#@#" + m_options.serial; }

std::string EmulatedCard::Name() const { return m_options.product + " #" + std::to_string(m_address); }

std::string EmulatedCard::Node() const {
  const g_autofree gchar* node = g_strdup_printf("/dev/bus/usb/001/%03d", m_address);
  return node;
}

std::string EmulatedCard::DevicePath() const { return "/devices/usb1/1-" + std::to_string(m_address); }

}  // namespace support
