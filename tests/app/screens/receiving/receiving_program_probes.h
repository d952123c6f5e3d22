// Procedures a test puts into the retail program's interpreter, beside the till probes, to
// work the goods receiving screen as a person does: a click on a themed button or tab by its
// text, keys typed into the field under a label (or showing a placeholder) at a person's
// pace, the cells of the receipt table edited by a click, F2, the digits and Enter, and the
// message box of a question answered. Everything of the screen is a canvas: a button's or a
// label's text is a text item of its canvas, an entry field is the Tk entry inside the
// canvas that shows its placeholder.
#pragma once

namespace varokan::testing {

inline constexpr const char* RECEIVING_PROBES = R"TCL(
# `fn` for each mapped window under `w`, passing over one that goes while the walk runs (a
# request may arrive while the program rebuilds a page inside an update).
proc probe_each {w fn} {
    if {[catch {winfo children $w} children]} return
    foreach c $children {
        if {[catch {winfo ismapped $c} mapped] || !$mapped} continue
        $fn $c
        probe_each $c $fn
    }
}
# The mapped canvas and its text item whose text is exactly `text`; {} none.
proc probe_canvas_item {text} {
    set ::probe_hit {}
    set ::probe_wanted $text
    proc probe_item {c} {
        if {$::probe_hit ne "" || [winfo class $c] ne "Canvas"} return
        foreach i [$c find all] {
            if {[$c type $i] eq "text" && [$c itemcget $i -text] eq $::probe_wanted} {
                set ::probe_hit [list $c $i]
                return
            }
        }
    }
    probe_each . probe_item
    return $::probe_hit
}
# A press and release of the mouse on the middle of the text `text`; 0 when it is not shown.
proc probe_click {text} {
    set hit [probe_canvas_item $text]
    if {$hit eq ""} {return 0}
    lassign $hit c i
    lassign [$c bbox $i] x1 y1 x2 y2
    set x [expr {($x1 + $x2) / 2}]
    set y [expr {($y1 + $y2) / 2}]
    event generate $c <Enter> -x $x -y $y
    event generate $c <ButtonPress-1> -x $x -y $y
    event generate $c <ButtonRelease-1> -x $x -y $y
    return 1
}
proc probe_first_entry {w} {
    if {[catch {winfo children $w} children]} {return ""}
    foreach c $children {
        if {[catch {winfo ismapped $c} mapped] || !$mapped} continue
        if {[winfo class $c] eq "Entry"} {return $c}
        set e [probe_first_entry $c]
        if {$e ne ""} {return $e}
    }
    return ""
}
# The entry field nearest the text `text`: its placeholder, or the label over it.
proc probe_entry_by {text} {
    set hit [probe_canvas_item $text]
    if {$hit eq ""} {return ""}
    set w [lindex $hit 0]
    while {$w ne "."} {
        set e [probe_first_entry $w]
        if {$e ne ""} {return $e}
        set w [winfo parent $w]
    }
    return ""
}
proc probe_entry_text {text} {
    set e [probe_entry_by $text]
    if {$e eq ""} {return "<none>"}
    return [$e get]
}
# Whether the keyboard is in the field found by `text`: a new form gives its search box the
# keyboard a moment after it is built, and a field typed into before would lose it.
proc probe_has_focus {text} {
    set e [probe_entry_by $text]
    return [expr {$e ne "" && [focus] eq $e}]
}
proc probe_keysym {ch} {
    switch -- $ch {
        . {return period}
        , {return comma}
        " " {return space}
        - {return minus}
        default {return $ch}
    }
}
# The keys of `text` (letters, digits, point, comma, blank) pressed and released in `e`, one
# every `pace` ms: a person's typing, which the table's editor tells from a scanner's burst.
proc probe_keys {e text {pace 80}} {
    focus -force $e
    update
    foreach ch [split $text ""] {
        set k [probe_keysym $ch]
        event generate $e <KeyPress> -keysym $k -when now
        event generate $e <KeyRelease> -keysym $k -when now
        after $pace
        update
    }
}
proc probe_type_into {text keys {pace 80}} {
    set e [probe_entry_by $text]
    if {$e eq ""} {return 0}
    probe_keys $e $keys $pace
    return 1
}
proc probe_enter_into {text keys {pace 80}} {
    set e [probe_entry_by $text]
    if {$e eq ""} {return 0}
    probe_keys $e $keys $pace
    probe_press $e Return
    return 1
}
# `text` put into the field at once, as pasted, and the key release its handlers wait for.
proc probe_paste_into {label text} {
    set e [probe_entry_by $label]
    if {$e eq ""} {return 0}
    focus -force $e
    $e insert end $text
    event generate $e <KeyRelease> -keysym Control_L -when now
    return 1
}
# The mapped table with the column `col`; "" none.
proc probe_tree_with {col} {
    set ::probe_out {}
    proc probe_tree {c} {
        if {[winfo class $c] eq "Treeview"} {lappend ::probe_out $c}
    }
    probe_each . probe_tree
    foreach t $::probe_out {
        if {$col in [$t cget -columns]} {return $t}
    }
    return ""
}
proc probe_row_count {col} {
    set t [probe_tree_with $col]
    if {$t eq ""} {return -1}
    return [llength [$t children {}]]
}
# The text of column `col` of the `n`th row (from 0) of the table with column `key`.
proc probe_cell {n col {key q}} {
    set t [probe_tree_with $key]
    if {$t eq ""} {return "<none>"}
    set row [lindex [$t children {}] $n]
    if {$row eq ""} {return "<none>"}
    return [$t set $row $col]
}
# The `n`th row of the receipt table selected by a click on its first cell.
proc probe_select_row {n col} {
    set t [probe_tree_with $col]
    if {$t eq ""} {return 0}
    set row [lindex [$t children {}] $n]
    if {$row eq ""} {return 0}
    $t see $row
    update
    lassign [$t bbox $row $col] x y w h
    focus -force $t
    event generate $t <ButtonPress-1> -x [expr {$x + $w / 2}] -y [expr {$y + $h / 2}]
    event generate $t <ButtonRelease-1> -x [expr {$x + $w / 2}] -y [expr {$y + $h / 2}]
    update
    return 1
}
# Cell `col` of the `n`th line of the receipt clicked, opened with F2, `text` typed into its
# editor and Enter pressed; the cell's text afterwards ("<none>" when no editor opened).
proc probe_cell_edit {n col text} {
    if {![probe_select_row $n $col]} {return "<none>"}
    set t [probe_tree_with q]
    event generate $t <KeyPress-F2> -when now
    update
    set e ""
    foreach s [place slaves $t] {
        if {[winfo class $s] eq "Entry"} {set e $s}
    }
    if {$e eq ""} {return "<none>"}
    probe_keys $e $text
    probe_press $e Return
    update
    return [probe_cell $n $col]
}
# The message of the first message box shown; "" none.
proc probe_box_text {} {
    foreach b [probe_find_boxes .] {
        if {[winfo exists $b.msg]} {return [$b.msg cget -text]}
    }
    return ""
}
# The first message box answered with its button `button` (yes, no, ok); 0 when none is shown.
proc probe_answer {button} {
    foreach b [probe_find_boxes .] {
        if {[winfo exists $b.$button]} {
            $b.$button invoke
            return 1
        }
    }
    return 0
}
)TCL";

}  // namespace varokan::testing
