// A library with a thread_local variable of its own, loaded at run time as Mesa loads LLVM: glibc
// gives each thread a block for it from malloc at the variable's first use.
thread_local void* slots[3];  // 24 bytes: the block glibc asks malloc for

extern "C" void* ThreadLocalVariable() { return slots; }
