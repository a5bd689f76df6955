/* Layout of a resident program: see com_layout.ld. */
INCLUDE com_layout.ld

/* Resident code must never reach into what going resident throws away. */
NOCROSSREFS_TO(.transient .resident)
NOCROSSREFS_TO(.transient_bss .resident)
