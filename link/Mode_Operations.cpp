/*
 * Defines the base constructor and the defaulted destructor; each operation is pure virtual.
 */
#include "link/Mode_Operations.h"

Mode_Operations::Mode_Operations(QObject *parent) : QObject(parent) {}

Mode_Operations::~Mode_Operations() = default;
