/*
 * Turns the warnings of computed charts and the state of the library file into CP866 notices for
 * the user. ChartNotices::Show words each warning, and ShowPolar decides from the notice form, the
 * count so far and the user's earlier answer whether a polar notice appears. One that does not
 * appear is passed to RunRemarks, so its line is still named in the report after the run.
 */
#include "app/run_notices.h"

#include "houses/house_system_names.h"
#include "text/cp866.h"

namespace dat2vlb {

using detail::Cp866;
using detail::HouseSystemNames;

namespace {

constexpr int kStatusMilliseconds = 1000;

}  // namespace

void ShowLibraryCreated(Notices& notices) {
  notices.ShowStatus(Cp866("Библиотека создана"), " ");
  // Without the pause the status would be cleared as soon as it was drawn.
  notices.Pause(kStatusMilliseconds);
  notices.ClearStatus();
}

void ShowLibraryNotFound(Notices& notices) {
  notices.ShowMessage(Cp866("Вы изменили путь к файлам библиотек!      Библиотека не найдена в ") +
                      Cp866("текущем каталоге"));
}

std::string PolarNoticeText(int system) {
  return Cp866("Система домов (") + HouseSystemNames(system) + Cp866(") не работает на данной широте!");
}

std::string VertexNoticeText() { return Cp866("Невозможно вычислить ВЕРТЕКС для широты < 23°26' !"); }

std::string ChartLabel(unsigned long lineNumber, std::string_view name) {
  std::string label = Cp866("Строка ") + std::to_string(lineNumber);
  if (!name.empty()) label += " (" + std::string(name) + ")";
  return label;
}

bool ChartNotices::ShowPolar(const std::string& text, const std::string& chart) {
  if (noMorePolarNotices_) return false;
  if (form_ == NoticeForm::kLines && polarNoticesShown_ >= kPolarLinesShown) return false;
  ++polarNoticesShown_;
  // The notice that gets this answer was itself shown, so it still returns true; only later ones
  // are refused.
  if (notices_.ShowChartMessage(chart, text) == ChartMessageAnswer::kNoMoreOfThese) noMorePolarNotices_ = true;
  return true;
}

void ChartNotices::Show(const ChartWarnings& warnings, unsigned long lineNumber, std::string_view name) {
  bool polarNoticeMissed = false;
  if (warnings.polarHouseSystem) {
    // ShowPolar stands on the right of |=, which does not short-circuit, so the second notice
    // below is tried even when the first was refused. Both share one flag, and the line is noted
    // once.
    polarNoticeMissed |= !ShowPolar(
        PolarNoticeText(*warnings.polarHouseSystem) + " " + Cp866("Будет использована равнодомная система от MC."),
        ChartLabel(lineNumber, name));
  }
  if (warnings.polarSystemWithoutCusps) {
    polarNoticeMissed |= !ShowPolar(PolarNoticeText(*warnings.polarSystemWithoutCusps), ChartLabel(lineNumber, name));
  }
  if (polarNoticeMissed) remarks_.Note(LineRemark::kPolarNoticeNotShown, lineNumber);
  // Shown once a run and not noted in the remarks when it is left out later.
  if (warnings.vertexInTropics && !vertexNoticeShown_) {
    notices_.ShowMessage(VertexNoticeText());
    vertexNoticeShown_ = true;
  }
}

}  // namespace dat2vlb
