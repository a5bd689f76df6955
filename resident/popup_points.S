# Where the pop-up activation joins the interrupt handlers.  These
# programs never arm a pop-up, so each point behaves as the handler would
# with no request: the activation attempt returns at once, a waiting
# request (which nothing can make) is passed over, and a hot key (the
# table is empty) goes on to the BIOS.
    .code16
    .section .text.PopupPoints, "ax"

# Entered by a jump with an interrupt-return frame, interrupts disabled.
    .globl TryActivatePopup, DispatchPopup
TryActivatePopup:
DispatchPopup:
    iret

    .globl TimerRequestWaiting
TimerRequestWaiting:
    jmp TimerPassOn

    .globl IdleRequestWaiting
IdleRequestWaiting:
    jmp IdlePassOn

# Entered with the interrupted AX and BX pushed, BX on top.
    .globl HotKeyPressed
HotKeyPressed:
    popw %bx
    popw %ax
    jmp KeyboardWrapped
