#pragma once
// What a page says when it reads or writes through one of its bindings:
// which variables a write carries and with which values, and how a request
// it sent ended.
//
//   write(*save_, qap::Only{qap::SaveActivateVar}, qap::Values{"activate"});
//   sendWrite(*trigger_, [this](const qap::Outcome& outcome) { ... });

#include "errors.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

namespace qap {

// The variables a write carries, by their index in the binding's list; the
// others are left out of this write only. Empty: every writable variable
// bound to a control.
struct Only {
  std::vector<int> vars;

  Only() = default;
  Only(std::initializer_list<int> indexes) : vars(indexes) {}
  explicit Only(std::vector<int> indexes) : vars(std::move(indexes)) {}
  bool isEmpty() const { return vars.empty(); }
  // "2,0": the request's selection text.
  QString selection() const;
};

// The values a write carries for the variables of Only, in the same order
// (an option list's text or the value itself); variables past the end take
// what their controls show.
struct Values {
  QStringList texts;

  Values() = default;
  Values(std::initializer_list<QString> values) : texts(values) {}
  explicit Values(QStringList values) : texts(std::move(values)) {}
  bool isEmpty() const { return texts.isEmpty(); }
};

// How a request the page sent ended. `sent` is false when nothing went out
// (the device fell silent earlier in this opening, the binding was busy, or
// the request could not be built); `result` then says why.
struct Outcome {
  bool sent = false;
  QxSNMPError result;

  bool ok() const { return sent && result.Code == QX_OK; }
};

}  // namespace qap
