/*
 * Gives the toolkit a MyLogGui as its log target.
 */
#include "app/MyAppTraits.h"

#include "app/MyLogGui.h"

wxLog* MyAppTraits::CreateLogTarget()
{
    return new MyLogGui;
}
