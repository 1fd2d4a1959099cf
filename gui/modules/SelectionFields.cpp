// The field sets' controls handed to the members a family names them by.
#include "gui/modules/SelectionFields.h"

namespace coolsel::gui {

namespace {

template <class T>
void BindOne(T* control, T** slot) {
  if (slot) *slot = control;
}

template <class T, std::size_t N>
void BindOne(const std::array<T*, N>& controls, const std::array<T**, N>& names) {
  for (std::size_t i = 0; i < N; ++i) BindOne(controls[i], names[i]);
}

}  // namespace

void Bind(const TypePanels& p, const TypePanelNames& n) {
  BindOne(p.Flat, n.Flat);
  BindOne(p.V, n.V);
  BindOne(p.FlatBox, n.FlatBox);
  BindOne(p.VBox, n.VBox);
}

void Bind(const ConditionFields& f, const ConditionNames& n) {
  BindOne(f.AmbientLabel, n.AmbientLabel);
  BindOne(f.TAirLabel, n.TAirLabel);
  BindOne(f.HeightLabel, n.HeightLabel);
  BindOne(f.HumidityLabel, n.HumidityLabel);
  BindOne(f.TAir, n.TAir);
  BindOne(f.Height, n.Height);
  BindOne(f.Humidity, n.Humidity);
  BindOne(f.ambient, n.ambient);
  BindOne(f.LiquidBox, n.LiquidBox);
  BindOne(f.Liquid, n.Liquid);
  BindOne(f.PercentLabel, n.PercentLabel);
  BindOne(f.Percent, n.Percent);
  BindOne(f.Labels, n.Labels);
  BindOne(f.Fields, n.Fields);
  BindOne(f.Derived, n.Derived);
}

void Bind(const FilterFields& f, const FilterNames& n) {
  BindOne(f.MinPrice, n.MinPrice);
  BindOne(f.MinPercent, n.MinPercent);
  BindOne(f.MaxPercent, n.MaxPercent);
  BindOne(f.Range, n.Range);
  BindOne(f.Delivery, n.Delivery);
  BindOne(f.DP, n.DP);
  BindOne(f.Distance, n.Distance);
  BindOne(f.NoiseMax, n.NoiseMax);
  BindOne(f.layout, n.layout);
}

void Bind(const CoilConfigFields& f, const CoilConfigNames& n) {
  BindOne(f.CoilCount, n.CoilCount);
  BindOne(f.Dnar, n.Dnar);
  BindOne(f.WallThick, n.WallThick);
  BindOne(f.Ntube, n.Ntube);
  BindOne(f.InCount, n.InCount);
  BindOne(f.Nrows, n.Nrows);
  BindOne(f.FinLength, n.FinLength);
  BindOne(f.Sd, n.Sd);
  BindOne(f.Sf, n.Sf);
  BindOne(f.Arrangement, n.Arrangement);
  BindOne(f.TubeMaterial, n.TubeMaterial);
  BindOne(f.FinMaterial, n.FinMaterial);
  BindOne(f.FinStep, n.FinStep);
  BindOne(f.FinThick, n.FinThick);
  BindOne(f.LamelType, n.LamelType);
  BindOne(f.CollDiam, n.CollDiam);
  BindOne(f.NozzleDiam, n.NozzleDiam);
  BindOne(f.Inlets, n.Inlets);
  BindOne(f.AirFlowType, n.AirFlowType);
  BindOne(f.AirFlow, n.AirFlow);
  BindOne(f.Fan, n.Fan);
  BindOne(f.FanCount, n.FanCount);
  BindOne(f.FanCountBox, n.FanCountBox);
  BindOne(f.Price, n.Price);
  BindOne(f.MassFanCoil, n.MassFanCoil);
  BindOne(f.MassFull, n.MassFull);
  BindOne(f.Noise, n.Noise);
  BindOne(f.Dimensions, n.Dimensions);
  BindOne(f.Connections, n.Connections);
  BindOne(f.Power, n.Power);
  BindOne(f.Volume, n.Volume);
  BindOne(f.Surface, n.Surface);
  BindOne(f.List, n.List);
  BindOne(f.Calc, n.Calc);
  BindOne(f.Save, n.Save);
  BindOne(f.PrintWorking, n.PrintWorking);
  BindOne(f.PrintCustomer, n.PrintCustomer);
  BindOne(f.Capacity, n.Capacity);
  BindOne(f.TLiqOut, n.TLiqOut);
  BindOne(f.TAirOut, n.TAirOut);
  BindOne(f.DpLiq, n.DpLiq);
  BindOne(f.DpHead, n.DpHead);
  BindOne(f.DpAir, n.DpAir);
  BindOne(f.Reynolds, n.Reynolds);
  BindOne(f.Pressure, n.Pressure);
  BindOne(f.Density, n.Density);
  BindOne(f.HeatCapacity, n.HeatCapacity);
  BindOne(f.DinVisc, n.DinVisc);
  BindOne(f.ThermoCond, n.ThermoCond);
  BindOne(f.geometry, n.geometry);
  BindOne(f.air, n.air);
  BindOne(f.data, n.data);
  BindOne(f.dataGrid, n.dataGrid);
  BindOne(f.results, n.results);
  BindOne(f.resultGrid, n.resultGrid);
  BindOne(f.actions, n.actions);
}

}  // namespace coolsel::gui
