/*
 * Keeps the gear number between its two ends when shifting and refreshes the top speed that the
 * controller and tachometer work from.
 */
#include "dragrace/gearbox.h"

#include <array>
#include <string>

namespace {

constexpr std::array<float, Gearbox::MAX_TRANSFER> kTopSpeeds{30, 60, 90, 120, 160, 200};

}  // namespace

void Gearbox::onStart() { CalculateTransferValues(); }

void Gearbox::NextTransfer() {
  // In gear 6 the number stays put, yet the top speed and label are still refreshed.
  if (currentTransfer < MAX_TRANSFER) ++currentTransfer;
  CalculateTransferValues();
  ShowTransfer();
}

void Gearbox::PreviousTransfer() {
  if (currentTransfer > 1) --currentTransfer;
  CalculateTransferValues();
  ShowTransfer();
}

void Gearbox::CalculateTransferValues() {
  // Gear n reads entry n - 1, so gear 3 gives 90.
  if (currentTransfer >= 1 && currentTransfer <= MAX_TRANSFER)
    maxTransferSpeed = kTopSpeeds[currentTransfer - 1];
}

void Gearbox::ShowTransfer() {
  if (host::Text* label = transferText.get()) label->text = std::to_string(currentTransfer);
}
