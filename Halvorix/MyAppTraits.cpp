/*
 * Gives the toolkit a MyLogGui as its log target.
 */
#include "MyAppTraits.h"

#include "MyLogGui.h"

wxLog* MyAppTraits::CreateLogTarget()
{
    return new MyLogGui;
}
