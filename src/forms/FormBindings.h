#pragma once

#include "Form.h"

#include <string>
#include <utility>

// Helpers for a form class to publish its fields and handlers to its
// description, under the names the description uses:
//
//   LoadDescription("MainForm", {
//       .Fields = {Field("Timer1", Timer1)},
//       .Handlers = {Handler("Timer1Timer", this, &TMainForm::Timer1Timer)}});

template <typename TClass>
std::pair<const std::string, std::function<bool(TComponent*)>> Field(const char* name, TClass*& field) {
  return {name, [&field](TComponent* component) {
            field = dynamic_cast<TClass*>(component);
            return field != nullptr;
          }};
}

template <typename TFormClass>
std::pair<const std::string, TNotifyEvent> Handler(const char* name, TFormClass* form,
                                                   void (TFormClass::*method)(TObject*)) {
  return {name, [form, method](TObject* Sender) { (form->*method)(Sender); }};
}
