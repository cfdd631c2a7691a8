#pragma once

// The program's windows built as the entry block builds them, for tests
// that run unchanged on every backend: everything they do goes through the
// form layer and its test driver.

#include "StartTheProgram.h"
#include "TestDriver.h"

#include <gtest/gtest.h>

#include <string>

using namespace TestDriver;

// The program started in the test's own process, fresh for each test, its
// main window active. (The Wine tests of the real quentro.exe are in
// tests/win32/WineProgramTest.cpp.)
class InProcessProgram : public ::testing::Test {
protected:
  void SetUp() override {
    StartTheProgram();
    ASSERT_TRUE(WaitUntil([] { return Application->ActiveForm() == MainForm; }));
  }

  void TearDown() override { EndTheProgram(); }

  static std::string Display() { return MainForm->TimeDisplayEdit->Text(); }

  static bool Active(TForm* form) {
    return WaitUntil([form] { return Application->ActiveForm() == form && IsActiveWindow(*form); });
  }

  static void OpenConfigure() {
    Click(*MainForm->SpeedButton1);
    ASSERT_TRUE(Active(ConfigDialog));
  }

  static void OpenAbout() {
    Click(*ConfigDialog->AboutButton);
    ASSERT_TRUE(Active(AboutBox));
  }

  // Whether the button is drawn with the heavy frame of the button that
  // Enter presses.
  static bool FramedAsDefault(TControl* button) { return button->Native().DefaultFrame(); }
};
