// Long random use of the real forms, checked after every action against a
// small model of what the user should see. The model counts timer events
// and formats the count with integer arithmetic: it shares nothing with
// the engine.
//
// QUENTRO_MODEL_SEED picks the seed ("random" for a fresh one; a fixed one
// otherwise), QUENTRO_MODEL_ACTIONS the number of actions. A run whose
// length is asked for also checks that the program's resident memory ends
// within 1 MB of where it began: nothing that use repeats may pile up.

#include "ConfigureModel.h"
#include "UnitsTestSupport.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <vector>

namespace {

struct Model {
  std::int64_t Ticks = 0;
  bool Running = false;
  TConfigureModel Configure;
  bool AboutShown = false;

  std::string Text() const {
    char text[32];
    const std::int64_t seconds = Ticks / 10;
    std::snprintf(text, sizeof text, "%02" PRId64 ":%02" PRId64 ":%02" PRId64 ":%02" PRId64 ".%" PRId64,
                  seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60, seconds % 60, Ticks % 10);
    return text;
  }
};

std::uint64_t SeedFromEnvironment() {
  const char* seed = std::getenv("QUENTRO_MODEL_SEED");
  if (!seed || !*seed) return 20261215;
  if (std::string(seed) == "random") return std::random_device{}();
  return std::strtoull(seed, nullptr, 10);
}

const char* ActionsAskedFor() {
  const char* actions = std::getenv("QUENTRO_MODEL_ACTIONS");
  return actions && *actions ? actions : nullptr;
}

// The process's resident memory in kB, or -1 where the system does not say.
long ResidentKilobytes() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  long kilobytes = -1;
  while (std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "VmRSS: %ld kB", &kilobytes) == 1) break;
  std::fclose(status);
  return kilobytes;
}

// The most recent actions a divergence report lists: the seed and the step
// number replay the rest, and a list of every action of a long run would
// itself be the memory growth the long run looks for.
constexpr std::size_t RecentActions = 200;

// What the user may do, each with how often, out of 100, the run does it:
// the common clicks and single timer events often; a reset rarely, so that
// counts grow past minutes and hours now and then. Each does it to the
// windows and to the model; label may say more of what was done.
struct Action {
  const char* Name;
  int Weight;
  void (*Do)(Model& model, std::mt19937_64& random, std::string& label);
};

const std::vector<Action>& Actions() {
  static const std::vector<Action> actions = {
      {"Start/Stop", 12,
       [](Model& model, std::mt19937_64&, std::string&) {
         MainForm->StartStopButton->Click();
         model.Running = !model.Running;
       }},
      {"Reset", 2,
       [](Model& model, std::mt19937_64&, std::string&) {
         MainForm->ResetButton->Click();
         model.Running = false;
         model.Ticks = 0;
       }},
      {"timer event", 31,
       [](Model& model, std::mt19937_64&, std::string&) {
         if (model.Running) DeliverTimerEvents(1);
       }},
      {"timer events", 1,
       [](Model& model, std::mt19937_64& random, std::string& label) {
         const int events = static_cast<int>(random() % 40000);
         label += " x" + std::to_string(events);
         if (model.Running) DeliverTimerEvents(events);
       }},
      {"options button", 8,
       [](Model& model, std::mt19937_64&, std::string&) {
         MainForm->SpeedButton1->Click();
         model.Configure.Open();
       }},
      {"tick or untick", 8,
       [](Model& model, std::mt19937_64&, std::string&) {
         if (!model.Configure.Shown) return;
         ConfigDialog->AlwaysOnTopCheck->Click();
         model.Configure.Tick();
       }},
      {"OK", 6,
       [](Model& model, std::mt19937_64&, std::string&) {
         if (!model.Configure.Shown) return;
         ConfigDialog->OKButton->Click();
         model.Configure.Ok();
       }},
      {"Cancel", 4,
       [](Model& model, std::mt19937_64&, std::string&) {
         if (!model.Configure.Shown) return;
         ConfigDialog->CancelButton->Click();
         model.Configure.Leave();
       }},
      {"Escape in the Configure dialog", 5,
       [](Model& model, std::mt19937_64&, std::string&) {
         if (!model.Configure.Shown) return;
         QTest::keyClick(WindowOf(ConfigDialog), Qt::Key_Escape);
         model.Configure.Leave();
       }},
      {"Escape in the About box", 3,
       [](Model& model, std::mt19937_64&, std::string&) {
         if (model.AboutShown) QTest::keyClick(WindowOf(AboutBox), Qt::Key_Escape);
       }},
      {"About", 7,
       [](Model& model, std::mt19937_64&, std::string&) {
         if (!model.Configure.Shown) return;
         ConfigDialog->AboutButton->Click();
         model.AboutShown = true;
       }},
      {"About's OK", 5,
       [](Model& model, std::mt19937_64&, std::string&) {
         if (!model.AboutShown) return;
         AboutBox->OKButton->Click();
         model.AboutShown = false;
       }},
      {"close the Configure dialog", 4,
       [](Model& model, std::mt19937_64&, std::string&) {
         WindowOf(ConfigDialog)->close();
         model.Configure.Leave();
       }},
      {"close the About box", 4,
       [](Model& model, std::mt19937_64&, std::string&) {
         WindowOf(AboutBox)->close();
         model.AboutShown = false;
       }},
  };
  return actions;
}

int TotalWeight() {
  int total = 0;
  for (const Action& action : Actions()) total += action.Weight;
  return total;
}

}  // namespace

class ModelTest : public QObject {
  Q_OBJECT

private slots:
  void init() { StartProgram(); }
  void cleanup() { EndTheProgram(); }

  void randomUseAlwaysShowsTheModelsTime() {
    const std::uint64_t seed = SeedFromEnvironment();
    const char* asked = ActionsAskedFor();
    const long count = asked ? std::strtol(asked, nullptr, 10) : 10000;
    std::mt19937_64 random(seed);
    Model model;
    std::deque<std::string> done;

    // Real timer events may arrive too while the loop runs: they count,
    // and only a running stopwatch may get them.
    std::int64_t unexpected = 0, most = 0;
    const TNotifyEvent onTimer = MainForm->Timer1->OnTimer;
    MainForm->Timer1->OnTimer = [&](TObject* sender) {
      if (!model.Running) ++unexpected;
      ++model.Ticks;
      onTimer(sender);
    };

    const long residentAtStart = ResidentKilobytes();
    for (long step = 0; step < count; ++step) {
      const int roll = static_cast<int>(random() % TotalWeight());
      int below = 0;
      const Action* chosen = nullptr;
      for (const Action& candidate : Actions())
        if (roll < (below += candidate.Weight)) {
          chosen = &candidate;
          break;
        }
      std::string action = chosen->Name;
      chosen->Do(model, random, action);
      done.push_back(action);
      if (done.size() > RecentActions) done.pop_front();
      most = std::max(most, model.Ticks);
      QCoreApplication::processEvents();

      const bool agrees = MainForm->TimeDisplayEdit->Text() == model.Text() && unexpected == 0 &&
                          MainForm->Timer1->Enabled() == model.Running &&
                          ConfigDialog->Visible() == model.Configure.Shown && AboutBox->Visible() == model.AboutShown &&
                          ConfigDialog->AlwaysOnTopCheck->Checked() == model.Configure.BoxTicked &&
                          MainForm->FormStyle() == (model.Configure.StaysOnTop ? fsStayOnTop : fsNormal);
      if (!agrees) {
        std::fprintf(stderr, "Diverged after action %ld with seed %" PRIu64 "; the %s%zu actions:\n", step + 1, seed,
                     step + 1 > static_cast<long>(done.size()) ? "last " : "", done.size());
        const long first = step + 2 - static_cast<long>(done.size());
        for (std::size_t i = 0; i < done.size(); ++i)
          std::fprintf(stderr, "  %ld. %s\n", first + static_cast<long>(i), done[i].c_str());
        std::fprintf(stderr, "shown \"%s\", expected \"%s\"\n", MainForm->TimeDisplayEdit->Text().c_str(),
                     model.Text().c_str());
        QFAIL("the program and the model disagree");
      }
    }
    model.Ticks = most;
    std::fprintf(stderr, "%ld actions with seed %" PRIu64 " agreed; the longest count showed %s\n", count, seed,
                 model.Text().c_str());
    if (asked) {
      const long residentAtEnd = ResidentKilobytes();
      std::fprintf(stderr, "resident memory: %ld kB at the start of the run, %ld kB at its end\n", residentAtStart,
                   residentAtEnd);
      QVERIFY2(residentAtStart > 0 && residentAtEnd > 0, "the resident memory can be read");
      QVERIFY2(residentAtEnd - residentAtStart <= 1024, "the resident memory grew by more than 1 MB");
    }
  }
};

int RunModelTests(int argc, char** argv) {
  ModelTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ModelTest.moc"
