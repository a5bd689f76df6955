#include "resident/manager_cells.h"

extern "C" {
volatile uint16_t BusyWord = 0;
FarPtr PreviousHandlers[PREVIOUS_HANDLER_COUNT];
FarPtr PopupPreviousHandlers[POPUP_PREVIOUS_HANDLER_COUNT];
FarPtr InDosFlagAddress;
FarPtr CriticalErrorFlagAddress;
uint8_t CriticalErrorFlagUsable = 1;
uint8_t Dos3Mode = 1;
uint8_t EnhancedKeyboard = 0;
FarPtr OwnDta;
uint16_t OwnPsp = 0;
uint16_t DataSegment = 0;

uint8_t ManagerInitialised = 0;
uint8_t TimerPatchPending = 0;
uint16_t DosVersionWord = 0;
uint8_t ResidentFlag = 0;
uint8_t EmsRelease = 0;
uint16_t OverlayEmsHandle = 0xFFFF;
}
