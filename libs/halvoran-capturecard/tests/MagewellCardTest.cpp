// The real libusb against emulated cards.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "libs/halvoran-capturecard/src/CaptureCardManager.h"
#include "libs/halvoran-capturecard/src/MagewellAdapter.h"
#include "libs/halvoran-capturecard/src/USBDeviceManager.h"
#include "libs/halvoran-capturecard/tests/RecordingListener.h"
#include "tests/support/Files.h"
#include "tests/support/hardware/EmulatedCard.h"

namespace HALVORAN_CAPTURECARD {
namespace {

using Lines = std::vector<std::string>;
using support::EmulatedCard;

// The maker's name has to match as a whole, so "Magewell Fan Club" is left out although it begins
// with the right word. The two cards of one model share the first part of their id and differ in
// the serial after "#@#".
TEST(MagewellCardTest, TellsTwoCardsOfOneModelApartAndIgnoresOtherMakers) {
  support::Testbed testbed;
  const EmulatedCard idle(testbed, {.serial = "A1B2"});
  const EmulatedCard live(testbed, {.serial = "C3D4", .input = EmulatedCard::kSignal});
  const EmulatedCard foreign(testbed, {.serial = "E5F6", .manufacturer = "Magewell Fan Club"});
  MagewellAdapter adapter;
  std::vector<CaptureCardDeviceInfo> cards;
  adapter.GetDevices(cards);
  EXPECT_TRUE(cards.empty()) << "before Start";

  adapter.Start();
  adapter.GetDevices(cards);
  std::map<std::string, std::tuple<std::string, std::string, SignalState>> found;
  // Keyed by id, so the order in which the bus lists the cards does not matter.
  for (const auto& card : cards) found[card.id] = {card.name, card.serial, card.signalState};
  EXPECT_EQ(found, (decltype(found){{"2935000c#@#A1B2", {idle.Name(), "A1B2", SignalState::kNoSignal}},
                                    {"2935000c#@#C3D4", {live.Name(), "C3D4", SignalState::kSignal}}}));
}

TEST(MagewellCardTest, OnlyAReportThatStartsWithThreeMeansASignal) {
  support::Testbed testbed;
  EmulatedCard card(testbed, {.serial = "A1B2"});
  MagewellAdapter adapter;
  adapter.Start();

  // The whole 32-bit value has to be 3: 0x0103 has a 3 in its lowest byte and 0x03000000 in its
  // highest, and neither counts.
  const std::pair<std::optional<uint32_t>, bool> cases[] = {
      {2, false}, {0x0103, false}, {0x03000000, false}, {std::nullopt, false}, {3, true}};
  for (const auto& [input, hasSignal] : cases) {
    card.SetInput(input);
    EXPECT_EQ(adapter.HasDeviceSignal(card.Id()), hasSignal) << testing::PrintToString(input);
    // The card's own buttons work for the system between polls.
    EXPECT_TRUE(card.HasKernelDriver()) << testing::PrintToString(input);
  }
  // The last case left the card with a signal, so false here can only come from the id: the start
  // of a serial, "A1" for "A1B2", is not enough.
  EXPECT_FALSE(adapter.HasDeviceSignal("2935000c#@#A1"));
}

TEST(MagewellCardTest, NamesTheSoundInputAndThePortsOfAnOpenCardOnly) {
  support::Testbed testbed;
  const EmulatedCard card(testbed, {.serial = "A1B2", .product = "USB Capture SDI"});
  // The part of the card's name after its last "#" is expected again at the end of the sound
  // input's id.
  const std::string address = card.Name().substr(card.Name().rfind('#') + 1);
  USBDeviceManager manager;
  ASSERT_TRUE(manager.Start());
  manager.Add("Magewell");
  const std::vector<USBDeviceDesc> found = manager.GetDevices();
  ASSERT_EQ(found.size(), 1U);

  // `USBDevice` keeps a reference to the description, so `found` has to outlive it and stay
  // unchanged.
  USBDevice device(found[0]);
  const USBDeviceStrings strings{"Magewell", "USB Capture SDI", "A1B2"};
  // The first pass opens the device and closes it at its end; the second finds it closed and
  // expects "none" throughout, although the strings are still passed in.
  for (const bool isOpen : {true, false}) {
    if (isOpen) {
      ASSERT_TRUE(device.Open());
    }
    const auto text = [](const std::optional<std::string>& value) { return value.value_or("none"); };
    EXPECT_EQ(text(device.GetMacAudioId(strings)),
              isOpen ? "AppleUSBAudioEngine:Magewell:USB Capture SDI:A1B2:" + address : "none");
    EXPECT_EQ(text(device.GetMacAudioName(strings)), isOpen ? "USB Capture SDI" : "none");
    // The first digit cannot be "0", since ports count from 1 and the padding comes after them: a
    // device directly on port 2 gives "200000".
    EXPECT_THAT(text(device.GetPortPath()), testing::MatchesRegex(isOpen ? "[1-9a-f][0-9a-f]{5}" : "none"));
    device.Close();
    EXPECT_FALSE(device.GetDesc()) << "closed";
  }
  manager.Stop();
}

TEST(MagewellCardTest, TheManagerFollowsACardAndItsSignal) {
  support::Testbed testbed;
  const EmulatedCard first(testbed, {.serial = "A"});
  RecordingListener listener;
  CaptureCardManager manager(20);
  manager.Init(nullptr);
  manager.Start(&listener);
  // The second card may come only once the first is listed. If both were there at the first poll,
  // they would be the baseline and no "added" would be reported.
  ASSERT_TRUE(support::WaitFor([&] {
    CaptureCardDevice cards[kMaxDeviceNumber];
    unsigned count = 0;
    return manager.GetDevices(cards, count) == StatusCode::SUCCESS && count == 1;
  }));

  // Held in an optional so that the card can be unplugged in the middle of the test by destroying
  // it.
  std::optional<EmulatedCard> second(std::in_place, testbed, EmulatedCard::Options{.serial = "B"});
  // The new list is left unchecked, since the bus may give the two cards in either order.
  EXPECT_TRUE(listener.changes.Take(1).at(0).starts_with("added [2935000c#@#B]: [2935000c#@#A] -> "));
  second->SetInput(EmulatedCard::kSignal);
  EXPECT_EQ(listener.changes.Take(1), Lines{"signal added [2935000c#@#B]: [] -> [2935000c#@#B]"});

  second.reset();
  // Unplugging a card with a signal gives two reports, the lost signal first and then the lost
  // card.
  const Lines changes = listener.changes.Take(2);
  EXPECT_EQ(changes.at(0), "signal removed [2935000c#@#B]: [2935000c#@#B] -> []");
  EXPECT_TRUE(changes.at(1).starts_with("removed [2935000c#@#B]: ") &&
              changes[1].ends_with(" -> [2935000c#@#A]"))
      << changes[1];
}

TEST(MagewellCardTest, TheExportedManagerOutlivesItsDestroyAndLogs) {
  const support::TempDir logs;
  IHalvoranCaptureCardManager* const manager = CreateCaptureCardManager(logs.Path().c_str(), 0);
  DestroyCaptureCardManager();
  // The same object comes back after the destroy, and the null path does not end the logging: the
  // line expected below is still written to the first directory.
  ASSERT_EQ(CreateCaptureCardManager(nullptr, 0), manager);

  manager->Init(nullptr);
  // No capture is running, so this stop counts as a repeated one and is logged as such.
  manager->StopCapture();
  EXPECT_NE(support::ReadLogs(logs.Path()).find("[CAPTURECARD]: StopCapture repeated"), std::string::npos);
}

}  // namespace
}  // namespace HALVORAN_CAPTURECARD
