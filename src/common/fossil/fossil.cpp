// Interrupt 14h: the one way in to the FOSSIL driver.
#include "common/fossil/fossil.h"

#include <utility>

namespace platform::fossil {
namespace {

Driver& Installed() {
  static Driver driver;
  return driver;
}

}  // namespace

void Intr14(Registers& regs) {
  Driver& d = Installed();
  if (d)
    d(regs);
  else
    HostDriver(regs);
}

void InstallDriver(Driver driver) { Installed() = std::move(driver); }

}  // namespace platform::fossil
