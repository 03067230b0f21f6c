#include <algorithm>
#include <cmath>
#include <numbers>

#include "addons/halvoran-uss/src/modem/Modem.h"

namespace {

using std::numbers::pi;

void CosineWindow(float* window, int length, float offset, float swing) {
  if (length == 1) {
    window[0] = 1;
    return;
  }
  for (int k = 0; k < (length + 1) / 2; ++k) {
    window[k] = window[length - 1 - k] =
        static_cast<float>(offset - swing * std::cos(2 * pi * k / (length - 1)));
  }
}

}  // namespace

void tukeywin(float* window, int length, float ratio) {
  const double step = 2.0 / (length - 1) / ratio;
  const auto taper = static_cast<int>(std::ceil(1 / step));
  std::fill_n(window, length, 1.0F);
  for (int k = 0; k < taper; ++k) {
    window[k] = window[length - 1 - k] = static_cast<float>((std::cos(pi * (k * step - 1)) + 1) * 0.5);
  }
}

void gencoswin(float* window, int length, float a) { CosineWindow(window, length, a, 1 - a); }

void hann(float* window, int length) { CosineWindow(window, length, 0.5F, 0.5F); }

void hamming(float* window, int length) { CosineWindow(window, length, 0.54F, 0.46F); }
