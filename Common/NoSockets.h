#pragma once

// What a helper program that reads files from outside may no longer do once
// it serves requests: make a socket of any kind (so it reaches no network and
// no named UNIX socket, such as a session bus's), connect, bind, listen or
// accept one, send to an address (sendto with one, sendmsg, sendmmsg), or hand
// that work to the kernel's io_uring; nor reach the sockets of another process
// of the user's by taking its descriptors (pidfd_getfd), reading or writing its
// memory (process_vm_readv, process_vm_writev), or tracing it (ptrace, except
// in sanitizer builds, whose leak check traces the helper's own threads). Each
// is refused with EPERM, so a library that tries is told it failed; a system
// call of another architecture's entry (a 32-bit one, x32) is refused whatever
// it is. Kept by the kernel (a seccomp filter) for every thread of the process
// and every program it starts, and never undone. Where the kernel has Landlock
// (Linux 5.13 and later; in sanitizer builds, its eighth version, which holds
// every thread at once), opening another process's memory (/proc/<pid>/mem)
// is refused too (EACCES), and in sanitizer builds so is tracing it; before
// that version the threads started before entering are not held to this part,
// so a helper enters before it starts any thread. Those bounds also refuse
// linking or renaming a file into another folder (EXDEV) and mounting (EPERM).
// The helper keeps the socket it was started on and the documents handed to it
// over that socket.
namespace NoSockets {

enum class Outcome {
    entered,      // refused from now on
    unavailable,  // the kernel has no seccomp filters, or this architecture is not known here: nothing changed
    failed,       // the kernel has them, but the filter could not be set (errno says why)
    boundsFailed, // the kernel has Landlock, but its bounds could not be set (errno says why): no filter either
};

Outcome enter();

// Enters the filter for the helper program `name`, saying on its standard
// error when the kernel has none; false (said too, naming the part that
// failed) when it or the Landlock bounds could not be set, and the helper must
// end rather than read anything.
bool enterForHelper(const char* name);

}  // namespace NoSockets
