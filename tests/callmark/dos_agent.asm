; AGENT.COM: the DOS side of the live DOSBox test. It stays running in the
; one DOSBox of the test and does what the host asks, as a BBS or the
; mailer would do it through DOS, one step at a time.
;
; The host asks through C:\CTL\CMD.TXT, a file that is there before DOSBox
; starts and that the host rewrites in place; DOS opens it by name every
; tick or two. A request is one line:
;   <seq><op> [arg ...]!
; <seq> is one character that changes with each request, <op> a letter,
; the args are separated by one blank, and "!" ends a request that has
; been written whole. When a step is done, C:\CTL\ACK.TXT is rewritten as
; <seq> followed by the DOS error number in two digits ("00": done).
;
; C src dst            copy src to dst (opened by name, read whole)
; W src dst n ticks    write src's bytes over dst in place, as a BBS does:
;                      n bytes, a pause of ticks (18.2 a second), the rest
; E src dst ticks      empty dst, pause, then write src's bytes into it
; D src dst ticks      delete dst, pause, then make it anew with src's bytes
; H src dst            open src and keep it open; copy what it reads to dst
; R dst1 dst2          read the file H holds again from its start into
;                      dst1, close it, then open it anew by name into dst2
; Q                    end
;
; Assembled with: nasm -f bin -o AGENT.COM dos_agent.asm

        cpu     8086
        org     100h

BUFSIZE equ     8000h

start:
        mov     [stack_top], sp

main_loop:
        mov     cx, 2
        call    wait_ticks
        ; Read the request.
        mov     dx, cmd_name
        mov     ax, 3D00h
        int     21h
        jc      main_loop
        mov     bx, ax
        mov     ah, 3Fh
        mov     cx, 127
        mov     dx, cmd_buf
        int     21h
        jnc     .read
        xor     ax, ax
.read:
        mov     [cmd_len], ax
        mov     ah, 3Eh
        int     21h
        ; Whole, and new?
        mov     cx, [cmd_len]
        cmp     cx, 2
        jb      main_loop
        mov     al, [cmd_buf]
        cmp     al, [last_seq]
        je      main_loop
        mov     di, cmd_buf
        mov     al, '!'
        push    ds
        pop     es
        cld
        repne   scasb
        jne     main_loop
        mov     byte [di-1], 0
        ; Split the arguments: each blank ends one.
        mov     si, cmd_buf + 2
        mov     bx, args
        xor     cx, cx
.split:
        cmp     byte [si], 0
        je      .split_done
        cmp     byte [si], ' '
        jne     .next_char
        mov     byte [si], 0
        cmp     cx, 6
        jae     .next_char
        lea     ax, [si+1]
        mov     [bx], ax
        add     bx, 2
        inc     cx
.next_char:
        inc     si
        jmp     .split
.split_done:
        mov     byte [error], 0
        mov     al, [cmd_buf + 1]
        cmp     al, 'C'
        je      op_copy
        cmp     al, 'W'
        je      op_write
        cmp     al, 'E'
        je      op_empty
        cmp     al, 'D'
        je      op_delete
        cmp     al, 'H'
        je      op_hold
        cmp     al, 'R'
        je      op_reread
        cmp     al, 'Q'
        je      op_quit
        mov     byte [error], 1         ; a request not known
        jmp     answer

; A DOS call that failed (carry set, error in AX) ends the step.
failed:
        mov     [error], al
        mov     sp, [stack_top]
answer:
        mov     al, [cmd_buf]
        mov     [last_seq], al
        mov     [ack], al
        mov     al, [error]
        aam                             ; AH = tens, AL = units
        add     ax, 3030h
        mov     [ack + 1], ah
        mov     [ack + 2], al
        mov     dx, ack_name
        xor     cx, cx
        mov     ah, 3Ch
        int     21h
        jc      .done
        mov     bx, ax
        mov     ah, 40h
        mov     cx, 3
        mov     dx, ack
        int     21h
        mov     ah, 3Eh
        int     21h
.done:
        cmp     byte [cmd_buf + 1], 'Q'
        jne     main_loop
        mov     ax, 4C00h
        int     21h

op_quit:
        jmp     answer

op_copy:
        mov     dx, [args]
        call    open_read
        mov     bx, ax
        mov     dx, [args + 2]
        call    copy_handle
        call    close
        jmp     answer

op_write:
        call    load_source
        mov     dx, [args + 2]
        mov     ax, 3D01h               ; open for writing, in place
        call    dos
        mov     [handle], ax
        mov     si, [args + 4]
        call    number
        mov     [split], ax
        mov     cx, ax
        xor     dx, dx
        call    write_part
        mov     si, [args + 6]
        call    number
        mov     cx, ax
        call    wait_ticks
        mov     cx, [loaded]
        sub     cx, [split]
        mov     dx, [split]
        call    write_part
        mov     bx, [handle]
        call    close
        jmp     answer

op_empty:
        call    load_source
        mov     dx, [args + 2]
        call    create
        mov     [handle], ax
        mov     si, [args + 4]
        call    number
        mov     cx, ax
        call    wait_ticks
        mov     cx, [loaded]
        xor     dx, dx
        call    write_part
        mov     bx, [handle]
        call    close
        jmp     answer

op_delete:
        call    load_source
        mov     dx, [args + 2]
        mov     ah, 41h
        call    dos
        mov     si, [args + 4]
        call    number
        mov     cx, ax
        call    wait_ticks
        mov     dx, [args + 2]
        call    create
        mov     [handle], ax
        mov     cx, [loaded]
        xor     dx, dx
        call    write_part
        mov     bx, [handle]
        call    close
        jmp     answer

op_hold:
        ; The name is kept for the reopening.
        mov     si, [args]
        mov     di, held_name
        push    ds
        pop     es
.keep:
        lodsb
        stosb
        test    al, al
        jnz     .keep
        mov     dx, held_name
        call    open_read
        mov     [held], ax
        mov     bx, ax
        mov     dx, [args + 2]
        call    copy_handle
        jmp     answer

op_reread:
        mov     bx, [held]
        mov     ax, 4200h
        xor     cx, cx
        xor     dx, dx
        call    dos
        mov     dx, [args]
        call    copy_handle
        call    close
        mov     dx, held_name
        call    open_read
        mov     bx, ax
        mov     dx, [args + 2]
        call    copy_handle
        call    close
        jmp     answer

; int 21h, with a failure ending the step.
dos:
        int     21h
        jc      failed
        ret

; DX: name. Returns the handle in AX.
open_read:
        mov     ax, 3D00h
        jmp     dos

create:
        xor     cx, cx
        mov     ah, 3Ch
        jmp     dos

; BX: handle.
close:
        mov     ah, 3Eh
        jmp     dos

; Reads the file named by the first argument into the buffer: its length
; in [loaded].
load_source:
        mov     dx, [args]
        call    open_read
        mov     bx, ax
        mov     ah, 3Fh
        mov     cx, BUFSIZE
        mov     dx, buffer
        call    dos
        mov     [loaded], ax
        jmp     close

; Writes CX bytes from buffer + DX to [handle].
write_part:
        jcxz    .none
        add     dx, buffer
        mov     bx, [handle]
        mov     ah, 40h
        call    dos
.none:
        ret

; Copies what handle BX reads, from where it stands, into a new file named
; by DX. BX is kept.
copy_handle:
        push    bx
        call    create
        mov     [handle], ax
        pop     bx
.more:
        mov     ah, 3Fh
        mov     cx, BUFSIZE
        mov     dx, buffer
        call    dos
        test    ax, ax
        jz      .end
        push    bx
        mov     cx, ax
        xor     dx, dx
        call    write_part
        pop     bx
        jmp     .more
.end:
        push    bx
        mov     bx, [handle]
        call    close
        pop     bx
        ret

; SI: decimal digits. Returns the number in AX.
number:
        xor     ax, ax
.digit:
        mov     cl, [si]
        sub     cl, '0'
        cmp     cl, 9
        ja      .end
        mov     dx, 10
        mul     dx
        xor     ch, ch
        add     ax, cx
        inc     si
        jmp     .digit
.end:
        ret

; Waits CX timer ticks, asleep between them.
wait_ticks:
        jcxz    .end
        push    es
        mov     ax, 40h
        mov     es, ax
.tick:
        mov     dx, [es:6Ch]
.same:
        sti
        hlt
        cmp     dx, [es:6Ch]
        je      .same
        loop    .tick
        pop     es
.end:
        ret

cmd_name:       db      'C:\CTL\CMD.TXT', 0
ack_name:       db      'C:\CTL\ACK.TXT', 0
last_seq:       db      0
error:          db      0
ack:            db      0, 0, 0

        align   2
stack_top:      dw      0
cmd_len:        dw      0
args:           times 6 dw 0
handle:         dw      0
held:           dw      0
split:          dw      0
loaded:         dw      0
cmd_buf:        times 128 db 0
held_name:      times 128 db 0

        align   16
buffer:
