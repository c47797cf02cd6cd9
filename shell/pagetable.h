#pragma once
// The pages the main window's menu opens. Each page is a modal QDialog that
// the menu creates on every opening and destroys when it closes.

#include <QDialog>
#include <memory>

namespace qap {

enum class Page {
  HomeInformation,
  Wireless,
  Lan,
  Performance,
  Grouping,
  MultiSSID,
  EthernetFilter,
  WirelessMacAcl,
  WirelessIpAcl,
  WirelessPartition,
  Admin,
  Firmware,
  ConfigFile,
  Sntp,
  DeviceInfo,
  Indication,
  ClientInfo,
  WdsInfo,
  Stats,
  ViewLog,
  LogSetting,
  System,
};

using PageFactory = std::unique_ptr<QDialog> (*)(QWidget* parent);

// The page's factory, or nullptr while the page is not part of the build
// (its menu item is then disabled).
PageFactory pageFactory(Page page);

}  // namespace qap
