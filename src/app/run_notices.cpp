#include "app/run_notices.h"

#include "houses/house_system_names.h"
#include "library/cp866.h"

namespace dat2vlb {
namespace {

constexpr int kStatusMilliseconds = 1000;

}  // namespace

void ShowLibraryCreated(Notices& notices) {
  notices.ShowStatus(Cp866("Библиотека создана"), " ");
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

void ChartNotices::Show(const ChartWarnings& warnings) {
  if (warnings.polarHouseSystem != 0) {
    notices_.ShowMessage(PolarNoticeText(warnings.polarHouseSystem) + " " +
                         Cp866("Будет использована равнодомная система от MC."));
  }
  if (warnings.polarSystemWithoutCusps != 0) notices_.ShowMessage(PolarNoticeText(warnings.polarSystemWithoutCusps));
  if (warnings.vertexInTropics && !vertexNoticeShown_) {
    notices_.ShowMessage(VertexNoticeText());
    vertexNoticeShown_ = true;
  }
}

}  // namespace dat2vlb
