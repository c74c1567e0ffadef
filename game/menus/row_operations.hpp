#pragma once
/// Button operations kept as rows of a table: the buttons of a menu that differ only in the data they carry.
///
///     class RunnerMenu final : public Behaviour, public RowOperations<RunnerMenu> {
///         friend class RowOperations<RunnerMenu>;
///         void apply(const DriveButton& row);              // what a button of the table does
///         void apply(const LevelButtons& row, int n);      // what button n of a numbered family does
///     };
///
///     rowOperations<kRunnerMenuDrives>(c);   // "SimulatorDrive" .. "FunDrive", one per row
///     rowFamilies<kHighwayLevels>(c);        // "SelectEasyM1" .. "SelectCity3", `count` per row
///
/// Rows of `rowOperations` name their operation in `operation`; rows of `rowFamilies` give a pattern with
/// `{n}` in `operations` and the size of the family in `count`, numbered from 1. Tables must be constexpr
/// objects with static storage.
#include <cstddef>
#include <iterator>
#include <string>
#include <utility>

#include "host/reflect.hpp"

namespace tarmac {

template <class T>
class RowOperations {
public:
    template <auto& Table, std::size_t Row>
    void rowOperation() {
        static_cast<T&>(*this).apply(Table[Row]);
    }
    template <auto& Table, std::size_t Row>
    void rowFamily(int n) {
        static_cast<T&>(*this).apply(Table[Row], n);
    }
};

template <auto& Table, class T>
void rowOperations(ClassBuilder<T>& c) {
    [&c]<std::size_t... Row>(std::index_sequence<Row...>) {
        (c.operation(std::string(Table[Row].operation), &RowOperations<T>::template rowOperation<Table, Row>),
         ...);
    }
    (std::make_index_sequence<std::size(Table)>{});
}

template <auto& Table, class T>
void rowFamilies(ClassBuilder<T>& c) {
    [&c]<std::size_t... Row>(std::index_sequence<Row...>) {
        (c.operations(Table[Row].operations, 1, Table[Row].count,
                      &RowOperations<T>::template rowFamily<Table, Row>),
         ...);
    }
    (std::make_index_sequence<std::size(Table)>{});
}

}  // namespace tarmac
