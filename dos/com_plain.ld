/* Layout of a program that never stays resident: the same image, without
 * the check that the resident part stands alone. */
INCLUDE com_layout.ld
