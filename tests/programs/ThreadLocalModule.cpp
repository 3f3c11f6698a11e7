// A library with a small thread-local block, loaded with dlopen: each thread's block
// is allocated with malloc when the thread first uses it.
extern "C"
{
    thread_local char gThreadLocalBlock[40];

    void* threadLocalBlock()
    {
        return gThreadLocalBlock;
    }
}
