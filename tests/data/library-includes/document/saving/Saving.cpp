#include "Saving.h"

/* A block comment spanning lines
   #include "KitButton.h"
   is not an include. */
#include <screen/MainScreen.h>
