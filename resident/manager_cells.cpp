#include "resident/manager_cells.h"
#include "resident/transient.h"

extern "C" {
volatile uint16_t BusyWord = 0;
FarPtr PreviousHandlers[PREVIOUS_HANDLER_COUNT];
FarPtr PopupPreviousHandlers[POPUP_PREVIOUS_HANDLER_COUNT] TRANSIENT_CELL_WITHOUT_POPUPS(PopupPreviousHandlers);
FarPtr InDosFlagAddress;
FarPtr CriticalErrorFlagAddress;
uint8_t CriticalErrorFlagUsable TRANSIENT_CELL_WITHOUT_POPUPS(CriticalErrorFlagUsable) = 1;
uint8_t Dos3Mode TRANSIENT_CELL_WITHOUT_POPUPS(Dos3Mode) = 1;
uint8_t EnhancedKeyboard = 0;
FarPtr OwnDta TRANSIENT_CELL_WITHOUT_POPUPS(OwnDta);
uint16_t OwnPsp TRANSIENT_CELL_WITHOUT_POPUPS(OwnPsp) = 0;
uint16_t DataSegment TRANSIENT_CELL_WITHOUT_POPUPS(DataSegment) = 0;

uint8_t ManagerInitialised TRANSIENT_CELL_WITHOUT_POPUPS(ManagerInitialised) = 0;
uint8_t TimerPatchPending TRANSIENT_CELL_WITHOUT_POPUPS(TimerPatchPending) = 0;
uint16_t DosVersionWord TRANSIENT_CELL_WITHOUT_POPUPS(DosVersionWord) = 0;
uint8_t ResidentFlag TRANSIENT_CELL_WITHOUT_POPUPS(ResidentFlag) = 0;
uint8_t EmsRelease TRANSIENT_CELL_WITHOUT_POPUPS(EmsRelease) = 0;
uint16_t OverlayEmsHandle TRANSIENT_CELL_WITHOUT_POPUPS(OverlayEmsHandle) = 0xFFFF;
}
